#include "foundation/sql/SqlTransaction.h"

namespace {
bool IsEngine(const QString& engine, const char* name) { return engine.toUpper().startsWith(QLatin1String(name)); }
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
