#include "foundation/sql/SqlErrors.h"

#include "foundation/log/TLog.h"

namespace {
QString DriverName(const QString& engine) {
  const QString e = engine.toUpper();
  if (e == QLatin1String("MYSQL")) return QStringLiteral("MySQL");
  if (e == QLatin1String("SQLITE")) return QStringLiteral("SQLite");
  if (e.startsWith(QLatin1String("MSSQL"))) return QStringLiteral("MSSQL");
  if (e == QLatin1String("IB")) return QStringLiteral("Firebird");
  return QStringLiteral("SQL");
}
} // namespace

QString SqlDriverMessage(const QString& engine, const QString& text) {
  return SQL_ERROR_TAG + QLatin1Char('[') + DriverName(engine) + QLatin1String("] ") + text;
}

QString SqlLayerMessage(const QString& text) { return SQL_ERROR_TAG + QLatin1Char(' ') + text; }
