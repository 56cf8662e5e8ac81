// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlTransaction.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

namespace {

// Runs a transaction control statement without logging it; nothing for an empty text.
void RunControl(ISqlRunner& runner, const QString& statement) {
  if (statement.isEmpty()) return;
  runner.SetText(statement);
  runner.ExecSQL();
}
} // namespace

QString SqlBeginTransaction(TEngine engine) {
  switch (engine) {
    case TEngine::MySql:
    case TEngine::Postgres: return QStringLiteral("START TRANSACTION");
    case TEngine::Sqlite: return QStringLiteral("BEGIN");
    case TEngine::MsSql: return QStringLiteral("BEGIN TRANSACTION");
    case TEngine::Firebird: return QString();
  }
  return QString();
}

QString SqlCommit(TEngine engine) {
  if (engine == TEngine::MsSql) return QStringLiteral("COMMIT TRANSACTION");
  return SqlBeginTransaction(engine).isEmpty() ? QString() : QStringLiteral("COMMIT");
}

QString SqlRollback(TEngine engine) {
  if (engine == TEngine::MsSql) return QStringLiteral("ROLLBACK TRANSACTION");
  return SqlBeginTransaction(engine).isEmpty() ? QString() : QStringLiteral("ROLLBACK");
}

QString OpenTransactionMessage() {
  return QStringLiteral("The change was not made: the connection has an open transaction. Commit it or roll it back first.");
}

void RunInTransaction(ISqlRunner& runner, const std::function<void()>& work) {
  const TEngine engine = runner.Engine();
  const QString begin = SqlBeginTransaction(engine);
  // MySQL/MariaDB would commit the open transaction at this BEGIN, and MS SQL's rollback of a
  // failure would undo it (SQLite refuses the BEGIN by itself).
  if (!begin.isEmpty() && engine != TEngine::Sqlite && runner.InTransaction() == 1)
    throw ESqlError(OpenTransactionMessage());
  RunControl(runner, begin);
  try {
    work();
    RunControl(runner, SqlCommit(engine));
  } catch (...) {
    // Also after a failed COMMIT, which can leave the transaction open (SQLite's "database is
    // locked").
    try {
      RunControl(runner, SqlRollback(engine));
    } catch (const ESqlError& e) {
      Log().AddNote(e.Message());
    }
    throw;
  }
}
