// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the copy buttons of the tables and routines lists put on the clipboard, tab-
// separated with a header line, a CR LF before each row.
#include "catalog/TColumn.h"
#include "catalog/TFunction.h"

#include <QString>

class TDb;

// "Table\tType\tDescription\tMaster Tables\tDetail Tables"; per table in catalog order:
// name, "table" or "view", description, the outgoing keys as referenced table + " (" +
// columns + ")" joined by ", ", the incoming keys as referencing table + " (" + columns +
// ")", each followed by a tab. Empty without a table list.
QString TableListCopyText(TDb& db);

// "Function\tType\tSize"; per routine: name, type, the length of its definition.
QString RoutineListCopyText(const TFunctionList& routines);

// The table's column names, quoted as the connection quotes them, joined by ", ".
QString CopyColumnsText(const TDb& db, const TColumnList& columns);
