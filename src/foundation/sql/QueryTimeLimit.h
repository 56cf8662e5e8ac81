#pragma once
// The time limit of a query that comes from outside the user's typing, so that it cannot hold
// the server: the statement forms per engine and a scope that gives a runner the limit.
// MySQL/MariaDB run the query as "SET STATEMENT max_statement_time=<s> FOR <query>", MS SQL
// sets the session's lock time-out, SQLite interrupts the query from its progress handler.
#include <QString>

class ISqlRunner;

// The query as it is sent under a limit of `limitMs` (none when 0 or less).
QString TimeLimitedQuery(const QString& query, const QString& engine, int limitMs);
// The statement that bounds the session's waiting for locks, and the one that lifts the bound
// again; empty where none is needed.
QString LockTimeoutSql(const QString& engine, int limitMs);
QString LockTimeoutEndSql(const QString& engine);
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
