// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data page's master query as the data profiler watches it: re-run without a box or a
// repair, counted by the table's last load, shown in its grid.
#include "maintenance/TDataProfile.h"

class TDataPage;

TWatchedData WatchDataPage(TDataPage& page);
