// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the databases grid draws its data rows: an on/off switch in column 0, grey text for
// inactive connections, the database size in small print in column 2
// once the connection's table list is loaded.
#include "foundation/grid/widgets/TStringGridView.h"

class TConnectionList;

// The draw hook of the databases grid (header cells are left to the default drawing).
TDrawCellHook DatabasesGridDrawHook(TConnectionList& list, const QWidget* view);
