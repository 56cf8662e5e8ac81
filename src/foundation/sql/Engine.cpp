// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/Engine.h"

std::optional<TEngine> EngineOfQtDriver(QStringView qtDriver) {
  // The comparison ignores letter case, so "qsqlite" matches too. Two driver names map to each of
  // MySql and MsSql.
  const auto is = [&](const char* text) { return qtDriver.compare(QLatin1String(text), Qt::CaseInsensitive) == 0; };
  if (is("QMARIADB") || is("QMYSQL")) return TEngine::MySql;
  if (is("QODBC") || is("QTDS")) return TEngine::MsSql;
  if (is("QSQLITE")) return TEngine::Sqlite;
  if (is("QIBASE")) return TEngine::Firebird;
  if (is("QPSQL")) return TEngine::Postgres;
  return std::nullopt;
}

QString EngineDriverName(TEngine engine) {
  switch (engine) {
    case TEngine::MySql: return QStringLiteral("MySQL");
    case TEngine::MsSql: return QStringLiteral("MSSQL");
    case TEngine::Sqlite: return QStringLiteral("SQLite");
    case TEngine::Firebird: return QStringLiteral("Firebird");
    case TEngine::Postgres: return QStringLiteral("PostgreSQL");
  }
  // Reached only for a value outside the enum's named ones, since every case returns; it gives an
  // empty name.
  return {};
}
