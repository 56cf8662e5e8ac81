// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a batch of bytes on MySQL/MariaDB through the client library itself: Qt's text
// path would turn bytes that are not UTF-8 (raw binary values in a dump's literals) into
// replacement characters. Every result of a multi-statement batch is walked, so the
// connection stays in step, and the last result set is the one kept.
#include "foundation/sql/ISqlRunner.h"

#include <QByteArray>
#include <QSqlDatabase>

typedef struct st_mysql MYSQL;

// The client-library handle behind a Qt MySQL/MariaDB connection; nullptr when there is none.
MYSQL* MariaDbHandle(const QSqlDatabase& db);

// While it lives, the connection takes one statement a request: a text with a second
// statement fails at the server. The connection takes several again afterwards.
class TMariaDbOneStatement {
public:
  explicit TMariaDbOneStatement(MYSQL* mysql);
  ~TMariaDbOneStatement();
  TMariaDbOneStatement(const TMariaDbOneStatement&) = delete;
  TMariaDbOneStatement& operator=(const TMariaDbOneStatement&) = delete;

private:
  MYSQL* mysql_;
};

// Sends the bytes as they are. Throws ESqlError with the server's message on failure; the
// statements before the failing one stay executed.
TBatchOutcome RunMariaDbBatch(MYSQL* mysql, const QByteArray& bytes, TSqlResult& result);
