// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scripts for the foreign keys that a change of one column touches: the keys that
// reference the column (incoming) and the keys the column belongs to (outgoing). Only real
// keys count; virtual ones live in the program's own tables. Statements are separated by
// "GO" lines; the main window combines these scripts with the column's own change.
#include <QString>

class TColumn;
class TDb;

// Drops each incoming key that has the column among its referenced columns.
QString ColumnDropAllDependiesFk(TDb& db, const TColumn& Column);
// Drops each outgoing key of the column's table that has the column among its own columns.
QString ColumnDropAllDependiesFkFrom(TDb& db, const TColumn& Column);
// For each incoming key on the column: changes the paired referencing column to newType
// (keeping its name, extra, nullability and default) and re-creates the key as if the
// column were already named newName, with the key's rules. When a paired column is not
// found the script ends with an error line. The key records stay as they are.
QString ColumnChangeTypeAllDependiesFk(TDb& db, const TColumn& Column, const QString& newName, bool nullable,
                                       const QString& defaultCombo, const QString& newType);
// The same for each outgoing key on the column: the paired referenced column changes to
// newType and the key is re-created as if its own column were named newName.
QString ColumnChangeTypeAllDependiesFkFrom(TDb& db, const TColumn& Column, const QString& newName, bool nullable,
                                           const QString& defaultCombo, const QString& newType);
