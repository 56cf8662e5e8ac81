// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements of a schema's columns and indexes on the engines whose record reads them
// one table at a time while the schema's come in the background (MySQL/MariaDB, MS SQL):
// one table's alone, and the whole schema's. Names come in as quoted literals. The other
// engines read their lists otherwise: for them every statement here is empty.
#include "foundation/sql/Engine.h"

#include <QString>

// Whether the engine's columns and indexes are read table by table while the schema's load.
bool ReadsListsByTable(TEngine engine);
// One table's columns (on MS SQL a view's come from a statement of their own).
QString TableColumnsSql(TEngine engine, const QString& tableLiteral, bool view);
QString TableIndexesSql(TEngine engine, const QString& tableLiteral);
// Every table's, in one statement.
QString SchemaColumnsSql(TEngine engine);
QString SchemaIndexesSql(TEngine engine);
