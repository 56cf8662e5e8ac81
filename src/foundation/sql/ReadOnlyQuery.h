// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements that come from outside the user's own typing (an assistant's answer, a stored
// dashboard) and run without the user pressing a run button. Such a statement must be one
// query — its first word after comments is SELECT or WITH, no ";" batch, no INTO clause —
// and it runs in a read-only session of the engine.
#include "foundation/sql/Engine.h"

#include <QString>

class ISqlRunner;

// Empty when `statement` may run; otherwise the message that says why it is refused. The
// text is read once by the engine's own rules for comments and quotes; a text whose reading
// is not certain (control characters, an unclosed comment or literal, MySQL's executable
// comments, a quote whose reading depends on the server's SQL mode) is refused.
QString ReadOnlyRefusal(const QString& statement, TEngine engine);

// While it lives, the connection of `control` is read-only: MySQL/MariaDB in a
// "START TRANSACTION READ ONLY" rolled back at the end, SQLite with "PRAGMA query_only"
// on, MS SQL in a transaction rolled back at the end; and every batch on it must be one
// read-only query (ISqlRunner::SetSingleReadOnlyQuery). `control` must be a runner of its own
// on the same connection (it only runs these statements). A failure to begin throws, and so
// does a connection with an open transaction (MySQL/MariaDB, MS SQL): the session would end
// it (OpenTransactionRefusal).
// With a time limit, MS SQL's session also waits for locks at most that long (the query
// runner itself carries the limit: TQueryTimeLimit).
class TReadOnlyScope {
public:
  explicit TReadOnlyScope(ISqlRunner& control, int timeLimitMs = 0);
  ~TReadOnlyScope();
  TReadOnlyScope(const TReadOnlyScope&) = delete;
  TReadOnlyScope& operator=(const TReadOnlyScope&) = delete;

  // The statements that begin and end the read-only session for an engine.
  static QString BeginSql(TEngine engine);
  static QString EndSql(TEngine engine);
  static QString OpenTransactionRefusal();

private:
  void Run(const QString& statement);

  ISqlRunner& control_;
  bool lockTimeoutSet_ = false;
};
