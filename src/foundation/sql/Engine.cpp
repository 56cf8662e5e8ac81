#include "foundation/sql/Engine.h"

std::optional<TEngine> EngineOfTag(QStringView tag) {
  const auto is = [&](const char* text) { return tag.compare(QLatin1String(text), Qt::CaseInsensitive) == 0; };
  if (is("MYSQL")) return TEngine::MySql;
  if (is("MSSQL") || is("MSSQL OS-AUTH")) return TEngine::MsSql;
  if (is("SQLITE")) return TEngine::Sqlite;
  if (is("IB")) return TEngine::Firebird;
  return std::nullopt;
}

QString EngineTag(TEngine engine) {
  switch (engine) {
    case TEngine::MySql: return QStringLiteral("MYSQL");
    case TEngine::MsSql: return QStringLiteral("MSSQL");
    case TEngine::Sqlite: return QStringLiteral("SQLITE");
    case TEngine::Firebird: return QStringLiteral("IB");
  }
  return {};
}
