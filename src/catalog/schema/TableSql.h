// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements that create, rename and drop tables and add a column, per engine, with the
// titles of the run dialog that confirms them. Names go through the engine's quoting.
#include <QString>

class TDb;
class TTable;

// A table with an auto-increment primary key `id`.
QString SqlCreateTable(const TDb& db, const QString& name);
QString SqlRenameTable(const TDb& db, const QString& oldName, const QString& newName);
// "DROP table …" or "DROP view …".
QString SqlDropTable(const TDb& db, const TTable& table);
QString DropTableTitle(const TTable& table);
// The type the column dialog proposes for a new column.
QString NewColumnType(const TDb& db);
// ADD of a new column with its nullability and the default clause of the default box's
// entry. MS SQL runs it only when the column is not there yet.
QString SqlAddColumn(const TDb& db, const QString& table, const QString& name, const QString& type, bool nullable,
                     const QString& defaultCombo);
