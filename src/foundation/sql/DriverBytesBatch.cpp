// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/DriverBytesBatch.h"

#include "foundation/sql/MariaDbBatch.h"
#include "foundation/sql/PostgresBatch.h"
#include "foundation/sql/PostgresHandle.h"
#include "foundation/sql/SqliteBatch.h"

std::optional<TBatchOutcome> RunDriverBytesBatch(const QSqlDatabase& db, TEngine engine, const QByteArray& bytes,
                                                 TSqlResult& result) {
  // An engine with a byte path gets the raw bytes only when the Qt connection exposes its native
  // handle. A null handle breaks out to std::nullopt, so the caller falls back to the text path.
  // SQLite's batch gets an empty parameter set.
  switch (engine) {
    case TEngine::Sqlite:
      if (sqlite3* handle = SqliteHandle(db)) return RunSqliteBatch(handle, bytes, TSqlParams(), result);
      break;
    case TEngine::MySql:
      if (MYSQL* handle = MariaDbHandle(db)) return RunMariaDbBatch(handle, bytes, result);
      break;
    case TEngine::Postgres:
      if (PGconn* conn = PostgresConnHandle(db)) return RunPostgresBatch(conn, bytes, false, result);
      break;
    // These engines have no byte path and always give std::nullopt.
    case TEngine::MsSql:
    case TEngine::Firebird:
      break;
  }
  return std::nullopt;
}
