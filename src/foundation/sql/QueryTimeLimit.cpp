// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/QueryTimeLimit.h"

#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlLexer.h"

bool IsMySqlServer(const QString& serverVersion) {
  return !serverVersion.isEmpty() && !serverVersion.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
}

QString TimeLimitedQuery(const QString& query, TEngine engine, int limitMs, const QString& serverVersion) {
  if (limitMs <= 0 || engine != TEngine::MySql) return query;
  if (!IsMySqlServer(serverVersion))
    return QStringLiteral("SET STATEMENT max_statement_time=%1 FOR ").arg(QString::number(limitMs / 1000.0)) + query;
  // MySQL takes the hint only right after the SELECT of the statement itself, not one inside
  // parentheses (a derived table or a WITH clause's query).
  int depth = 0;
  for (const TSqlSpan& span : LexSql(query, TEngine::MySql)) {
    if (span.kind != TSqlSpanKind::Code) continue;
    for (qsizetype i = span.begin; i < span.end; ++i) {
      const QChar c = query.at(i);
      if (c == QLatin1Char('(')) ++depth;
      if (c == QLatin1Char(')')) --depth;
      const bool wordStart = i == 0 || !(query.at(i - 1).isLetterOrNumber() || query.at(i - 1) == QLatin1Char('_'));
      if (depth != 0 || !wordStart || i + 6 > span.end) continue;
      if (QStringView(query).mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) continue;
      if (i + 6 < span.end && (query.at(i + 6).isLetterOrNumber() || query.at(i + 6) == QLatin1Char('_'))) continue;
      return query.left(i + 6) + QStringLiteral(" /*+ MAX_EXECUTION_TIME(%1) */").arg(limitMs) + query.mid(i + 6);
    }
  }
  return query;
}

QString LockTimeoutSql(TEngine engine, int limitMs) {
  if (limitMs <= 0) return QString();
  // PostgreSQL's limit holds for the read-only transaction only and ends with it.
  if (engine == TEngine::Postgres) return QStringLiteral("SET LOCAL statement_timeout = %1").arg(limitMs);
  if (engine != TEngine::MsSql) return QString();
  return QStringLiteral("SET LOCK_TIMEOUT %1").arg(limitMs);
}

QString LockTimeoutEndSql(TEngine engine) {
  return engine == TEngine::MsSql ? QStringLiteral("SET LOCK_TIMEOUT -1") : QString();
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
