// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The foreign-key diagram's input read from a connection's cached catalog.
#include "catalog/diagram/FkDiagramGeometry.h"

class TDb;

// The table's texts and its keys in catalog order: incoming (other tables' keys to it) and
// outgoing (its own keys). A table missing from the catalog still shows with its keys.
TFkDiagramInput FkDiagramInputFor(TDb& db, const QString& tableName);
