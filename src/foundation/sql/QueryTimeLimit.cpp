#include "foundation/sql/QueryTimeLimit.h"

#include "foundation/sql/ISqlRunner.h"

namespace {
bool IsEngine(const QString& engine, const char* tag) { return engine.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0; }
} // namespace

QString TimeLimitedQuery(const QString& query, const QString& engine, int limitMs) {
  if (limitMs <= 0 || !IsEngine(engine, "MYSQL")) return query;
  return QStringLiteral("SET STATEMENT max_statement_time=%1 FOR ").arg(QString::number(limitMs / 1000.0)) + query;
}

QString LockTimeoutSql(const QString& engine, int limitMs) {
  if (limitMs <= 0 || !IsEngine(engine, "MSSQL")) return QString();
  return QStringLiteral("SET LOCK_TIMEOUT %1").arg(limitMs);
}

QString LockTimeoutEndSql(const QString& engine) {
  return IsEngine(engine, "MSSQL") ? QStringLiteral("SET LOCK_TIMEOUT -1") : QString();
}

QString TimeLimitedError(const QString& message, int limitSeconds) {
  // SQLite says "interrupted", MariaDB "Query execution was interrupted (max_statement_time
  // exceeded)", MS SQL "Lock request time out period exceeded", or, for a query cancelled
  // past its limit, ODBC's "Operation canceled".
  const bool stopped = message.contains(QLatin1String("interrupted"), Qt::CaseInsensitive) ||
                       message.contains(QLatin1String("Operation canceled"), Qt::CaseInsensitive) ||
                       message.contains(QLatin1String("time out"), Qt::CaseInsensitive) ||
                       message.contains(QLatin1String("timeout"), Qt::CaseInsensitive);
  if (!stopped) return message;
  return message + QStringLiteral("\n\nThe query was stopped by its time limit of %1 s (setting QueryTimeLimit in "
                                  "section [AI] of config.ini).")
                       .arg(limitSeconds);
}

TQueryTimeLimit::TQueryTimeLimit(ISqlRunner& runner, int limitMs) : runner_(runner), previous_(runner.TimeLimitMs()) {
  runner_.SetTimeLimitMs(limitMs);
}

TQueryTimeLimit::~TQueryTimeLimit() { runner_.SetTimeLimitMs(previous_); }
