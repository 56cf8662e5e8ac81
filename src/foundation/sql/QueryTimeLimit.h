// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time limit of a query that comes from outside the user's typing, so that it cannot hold
// the server: the statement forms per engine and a scope that gives a runner the limit.
// MariaDB runs the query as "SET STATEMENT max_statement_time=<s> FOR <query>", MySQL with
// the hint "/*+ MAX_EXECUTION_TIME(<ms>) */" after the query's own SELECT, MS SQL sets the
// session's lock time-out, SQLite interrupts the query from its progress handler.
#include "foundation/sql/Engine.h"

#include <QString>

class ISqlRunner;

// The query as it is sent under a limit of `limitMs` (none when 0 or less). On MySQL/MariaDB, `serverVersion` tells MySQL (a version text without "MariaDB") from MariaDB (any
// other, an empty one included).
QString TimeLimitedQuery(const QString& query, TEngine engine, int limitMs, const QString& serverVersion = QString());
// True for a MySQL server's version text that is not MariaDB's.
bool IsMySqlServer(const QString& serverVersion);
// The statement that bounds the session's waiting for locks (PostgreSQL: the read-only
// transaction's statements), and the one that lifts the bound again; empty where none is needed.
QString LockTimeoutSql(TEngine engine, int limitMs);
QString LockTimeoutEndSql(TEngine engine);
// `message` of a query that failed; when the failure was the time limit stopping it, the
// text then names the limit and the setting that holds it.
QString TimeLimitedError(const QString& message, int limitSeconds);

// While it lives, `runner` sends its statements under the limit; the earlier limit comes back.
class TQueryTimeLimit {
public:
  TQueryTimeLimit(ISqlRunner& runner, int limitMs);
  ~TQueryTimeLimit();
  TQueryTimeLimit(const TQueryTimeLimit&) = delete;
  TQueryTimeLimit& operator=(const TQueryTimeLimit&) = delete;

private:
  ISqlRunner& runner_;
  int previous_;
};
