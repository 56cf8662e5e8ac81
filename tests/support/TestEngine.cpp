// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestEngine.h"

#include <gtest/gtest.h>

// Matching ignores letter case, so "sqlite" and "SQLite" both give TEngine::Sqlite. "MSSQL
// OS-AUTH" is checked before the loop because none of the loop's names equals it.
TEngine TestEngine(QStringView tag) {
  if (tag.isEmpty()) return kTextToolsEngine;  // no connection decides
  if (tag.compare(QLatin1String("MSSQL OS-AUTH"), Qt::CaseInsensitive) == 0) return TEngine::MsSql;
  for (const TEngine engine : {TEngine::MySql, TEngine::MsSql, TEngine::Sqlite, TEngine::Firebird, TEngine::Postgres}) {
    const char* name = "";
    switch (engine) {
      case TEngine::MySql: name = "MYSQL"; break;
      case TEngine::MsSql: name = "MSSQL"; break;
      case TEngine::Sqlite: name = "SQLITE"; break;
      case TEngine::Firebird: name = "IB"; break;
      case TEngine::Postgres: name = "POSTGRES"; break;
    }
    if (tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return engine;
  }
  // An unknown tag records a non-fatal failure and returns Sqlite, so the test goes on with some
  // engine.
  ADD_FAILURE() << "no engine has the tag " << tag.toString().toStdString();
  return TEngine::Sqlite;
}
