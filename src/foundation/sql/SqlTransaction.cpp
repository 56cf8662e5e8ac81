#include "foundation/sql/SqlTransaction.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

namespace {
bool IsEngine(const QString& engine, const char* name) { return engine.toUpper().startsWith(QLatin1String(name)); }

// Runs a transaction control statement without logging it; nothing for an empty text.
void RunControl(ISqlRunner& runner, const QString& statement) {
  if (statement.isEmpty()) return;
  runner.SetText(statement);
  runner.ExecSQL();
}
} // namespace

QString SqlBeginTransaction(const QString& engine) {
  if (IsEngine(engine, "MYSQL")) return QStringLiteral("START TRANSACTION");
  if (IsEngine(engine, "SQLITE")) return QStringLiteral("BEGIN");
  if (IsEngine(engine, "MSSQL")) return QStringLiteral("BEGIN TRANSACTION");
  return QString();
}

QString SqlCommit(const QString& engine) {
  if (IsEngine(engine, "MSSQL")) return QStringLiteral("COMMIT TRANSACTION");
  return SqlBeginTransaction(engine).isEmpty() ? QString() : QStringLiteral("COMMIT");
}

QString SqlRollback(const QString& engine) {
  if (IsEngine(engine, "MSSQL")) return QStringLiteral("ROLLBACK TRANSACTION");
  return SqlBeginTransaction(engine).isEmpty() ? QString() : QStringLiteral("ROLLBACK");
}

QString OpenTransactionMessage() {
  return QStringLiteral("The change was not made: the connection has an open transaction. Commit it or roll it back first.");
}

void RunInTransaction(ISqlRunner& runner, const std::function<void()>& work) {
  const QString engine = runner.Engine();
  const QString begin = SqlBeginTransaction(engine);
  // MySQL/MariaDB would commit the open transaction at this BEGIN, and MS SQL's rollback of a
  // failure would undo it (SQLite refuses the BEGIN by itself).
  if (!begin.isEmpty() && !IsEngine(engine, "SQLITE") && runner.InTransaction() == 1)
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
