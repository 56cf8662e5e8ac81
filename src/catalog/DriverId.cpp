// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/DriverId.h"

namespace {
// The OS-authentication text is the one id not produced by the engine loop in ParseDriverId, so it
// has its own constant.
const QString kMsSqlOsAuth = QStringLiteral("MsSql os-auth");
} // namespace

std::optional<TDriverId> ParseDriverId(QStringView stored) {
  const auto is = [&](const QString& text) { return stored.compare(text, Qt::CaseInsensitive) == 0; };
  // Checked first, so that "MSSQL OS-AUTH" in any case gives MsSql with osAuth set.
  if (is(kMsSqlOsAuth)) return TDriverId{TEngine::MsSql, true};
  // Compares against the same texts StoredDriverId writes, ignoring case. For example,
  // "postgresql" gives Postgres, and a text matching none gives nullopt.
  for (const TEngine engine : {TEngine::MySql, TEngine::MsSql, TEngine::Sqlite, TEngine::Firebird, TEngine::Postgres})
    if (is(StoredDriverId(engine))) return TDriverId{engine, false};
  return std::nullopt;
}

QString StoredDriverId(TEngine engine, bool osAuth) {
  switch (engine) {
    case TEngine::MySql: return QStringLiteral("mysql");
    case TEngine::MsSql: return osAuth ? kMsSqlOsAuth : QStringLiteral("MsSql");
    case TEngine::Sqlite: return QStringLiteral("SQLite");
    case TEngine::Firebird: return QStringLiteral("IB");
    case TEngine::Postgres: return QStringLiteral("PostgreSQL");
  }
  // Reached only for an engine value outside the listed cases; it returns an empty text.
  return {};
}

QString UnknownDriverIdMessage(const QString& stored) { return QStringLiteral("Unknown driver id: ") + stored; }
