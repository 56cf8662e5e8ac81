// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a batch on PostgreSQL through the client library itself: every value comes as the
// text the server writes (a timestamptz with the server's zone, bytea as "\x" and hex, json,
// arrays, intervals as they are), NULL apart from the empty text. Every result of a
// ";"-separated batch is walked and the last result set is the one kept.
#include "foundation/sql/ISqlRunner.h"

#include <QByteArray>

typedef struct pg_conn PGconn;

// Sends the UTF-8 text as it is. With `singleStatement` the server takes one statement only
// (the extended protocol refuses a batch). Throws ESqlError with the server's message on
// failure (ESqlConnectionLost when the connection is gone); statements before the failing
// one stay executed.
TBatchOutcome RunPostgresBatch(PGconn* conn, const QByteArray& utf8, bool singleStatement, TSqlResult& result);
// Runs one "COPY ... FROM stdin" statement and sends `rows` as the copy's data, as they are
// (the client library's copy calls). rowsAffected is the number of rows the server took.
// Throws ESqlError with the server's message when the statement or a row fails (nothing of
// the copy stays), or when the statement starts no copy from the client.
TBatchOutcome RunPostgresCopyIn(PGconn* conn, const QByteArray& statement, const QByteArray& rows);
