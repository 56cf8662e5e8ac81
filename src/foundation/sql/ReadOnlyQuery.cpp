// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/ReadOnlyQuery.h"

#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/QueryTimeLimit.h"
#include "foundation/sql/SqlErrors.h"

QString TReadOnlyScope::BeginSql(TEngine engine) {
  switch (engine) {
    case TEngine::Sqlite: return QStringLiteral("PRAGMA query_only = ON");
    case TEngine::MsSql: return QStringLiteral("BEGIN TRANSACTION");
    case TEngine::MySql:
    case TEngine::Firebird:
    case TEngine::Postgres: return QStringLiteral("START TRANSACTION READ ONLY");
  }
  return QString();
}

QString TReadOnlyScope::EndSql(TEngine engine) {
  switch (engine) {
    case TEngine::Sqlite: return QStringLiteral("PRAGMA query_only = OFF");
    case TEngine::MsSql: return QStringLiteral("ROLLBACK TRANSACTION");
    case TEngine::MySql:
    case TEngine::Firebird:
    case TEngine::Postgres: return QStringLiteral("ROLLBACK");
  }
  return QString();
}

QString TReadOnlyScope::OpenTransactionRefusal() {
  return QStringLiteral("The query was not run: the connection has an open transaction. Commit it or roll it back first.");
}

TReadOnlyScope::TReadOnlyScope(ISqlRunner& control, int timeLimitMs) : control_(control) {
  // MySQL/MariaDB would commit an open transaction when the read-only one starts, and MS
  // SQL's rollback at the end would undo it.
  if (control_.Engine() != TEngine::Sqlite && control_.InTransaction() == 1) throw ESqlError(OpenTransactionRefusal());
  // The transaction begins first because PostgreSQL's SET LOCAL only holds inside it.
  Run(BeginSql(control_.Engine()));
  const QString lockTimeout = LockTimeoutSql(control_.Engine(), timeLimitMs);
  if (!lockTimeout.isEmpty()) {
    try {
      Run(lockTimeout);
    } catch (...) {
      Run(EndSql(control_.Engine()));
      throw;
    }
    lockTimeoutSet_ = true;
  }
  // The single-query rule is set last, so the begin and time-out statements are not held to it.
  control_.SetSingleReadOnlyQuery(true);
}

TReadOnlyScope::~TReadOnlyScope() {
  // The rule is dropped first, so the end statements, which are not queries, can run.
  control_.SetSingleReadOnlyQuery(false);
  try {
    Run(EndSql(control_.Engine()));
    if (lockTimeoutSet_) Run(LockTimeoutEndSql(control_.Engine()));
  } catch (...) {  // NOLINT(bugprone-empty-catch): a lost connection has ended the session already
  }
}

// Errors from ExecSQL propagate to the caller.
void TReadOnlyScope::Run(const QString& statement) {
  control_.SetText(statement);
  control_.ExecSQL();
}
