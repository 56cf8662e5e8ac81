// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table a piece of chat code reads, so "Run" can show the code as that table's data.
#include <QString>

class TDb;
class TTable;

// The bare table name the code names: the name after a leading "SELECT * FROM", else the
// first ORDER BY term; schema prefixes and one pair of enclosing [] and of `` or "" are
// removed. Empty when the code names none.
QString TableNameOfSelect(const QString& code);

// The first table of the connection's catalog whose name equals TableNameOfSelect(code),
// letter case ignored; nullptr when there is none.
TTable* GetTableFromSelect(const QString& code, TDb& db);
// The table of db's catalog named `name`, letter case ignored; nullptr when there is none.
TTable* CatalogTableNamed(const QString& name, TDb& db);
