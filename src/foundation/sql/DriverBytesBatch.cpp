#include "foundation/sql/DriverBytesBatch.h"

#include "foundation/sql/MariaDbBatch.h"
#include "foundation/sql/SqliteBatch.h"

std::optional<TBatchOutcome> RunDriverBytesBatch(const QSqlDatabase& db, const QString& engine, const QByteArray& bytes,
                                                 TSqlResult& result) {
  if (engine == QLatin1String("SQLITE")) {
    if (sqlite3* handle = SqliteHandle(db)) return RunSqliteBatch(handle, bytes, TSqlParams(), result);
  } else if (engine == QLatin1String("MYSQL")) {
    if (MYSQL* handle = MariaDbHandle(db)) return RunMariaDbBatch(handle, bytes, result);
  }
  return std::nullopt;
}
