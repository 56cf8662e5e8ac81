// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a batch through a Qt SQL query: MySQL/MariaDB, MS SQL (ODBC) and Firebird. The
// query is forward-only; every result of a multi-statement batch is walked, and the last
// result set is the one kept.
#include "foundation/sql/ISqlRunner.h"

#include <QSqlDatabase>

// MySQL parameters are written into the text as literals; other engines bind them through
// the driver. Throws ESqlError with the driver's message on failure.
TBatchOutcome RunQtSqlBatch(const QSqlDatabase& db, TEngine engine, const QString& text,
                            const TSqlParams& params, TSqlResult& result);

// Fetches every row of the query's current result set into `result`.
class QSqlQuery;
void FetchQtSqlResult(QSqlQuery& query, TSqlResult& result);
