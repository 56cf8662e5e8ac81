// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A script file's batch sent as its bytes through the engine's own client library, where
// the engine has a byte path: MySQL/MariaDB and SQLite. MS SQL and Firebird keep the text
// path.
#include "foundation/sql/ISqlRunner.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <optional>

// Nothing when the engine has no byte path or the connection has no handle. Throws
// ESqlError with the engine's message on failure.
std::optional<TBatchOutcome> RunDriverBytesBatch(const QSqlDatabase& db, TEngine engine, const QByteArray& bytes,
                                                 TSqlResult& result);
