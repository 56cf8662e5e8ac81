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

void RunInTransaction(ISqlRunner& runner, const std::function<void()>& work) {
  const QString engine = runner.Engine();
  RunControl(runner, SqlBeginTransaction(engine));
  try {
    work();
  } catch (...) {
    try {
      RunControl(runner, SqlRollback(engine));
    } catch (const ESqlError& e) {
      Log().AddNote(e.Message());
    }
    throw;
  }
  RunControl(runner, SqlCommit(engine));
}
