// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements of a schema's columns and indexes: the whole schema's, and on the engines
// whose record reads them one table at a time while the schema's come in the background
// (MySQL/MariaDB, MS SQL) one table's alone (for the others those are empty). Names come in
// as quoted literals.
#include "foundation/sql/Engine.h"

#include <QString>

class TDb;

// Whether the engine's columns and indexes are read table by table while the schema's load.
bool ReadsListsByTable(TEngine engine);
// One table's columns (on MS SQL a view's come from a statement of their own).
QString TableColumnsSql(TEngine engine, const QString& tableLiteral, bool view);
QString TableIndexesSql(TEngine engine, const QString& tableLiteral);
// Every table's of db's schema, in one statement (on MS SQL the views' columns are left out;
// SQLite reads its lists table by table: empty there).
QString SchemaColumnsSql(const TDb& db);
QString SchemaIndexesSql(const TDb& db);
