#include "foundation/sql/TSql.h"

#include "foundation/sql/QtSqlBatch.h"
#include "foundation/sql/SqliteBatch.h"
#include "foundation/sql/SqliteTimeLimit.h"

#include <QSqlQuery>
#include <sqlite3.h>

TSql sql;

TBatchOutcome TSql::RunBatch(const QString& text, const TSqlParams& params, TSqlResult& result) {
  const QSqlDatabase db = connection_->Database();
  if (!db.isValid() || !db.isOpen()) throw ESqlError(SqlLayerMessage(QStringLiteral("The database is not connected.")));
  if (Engine() == QLatin1String("SQLITE")) {
    if (sqlite3* handle = SqliteHandle(db)) {
      const TSqliteTimeLimit limit(handle, TimeLimitMs());
      return RunSqliteBatch(handle, text, params, result);
    }
  }
  return RunQtSqlBatch(db, Engine(), text, params, result);
}

qint64 TSql::LastInsertId() {
  const QSqlDatabase db = connection_->Database();
  if (!db.isValid() || !db.isOpen()) return 0;
  const QString engine = Engine();
  if (engine == QLatin1String("SQLITE")) {
    if (sqlite3* handle = SqliteHandle(db)) return static_cast<qint64>(sqlite3_last_insert_rowid(handle));
    return 0;
  }
  QString text;
  if (engine == QLatin1String("MYSQL"))
    text = QStringLiteral("SELECT LAST_INSERT_ID()");
  else if (engine.startsWith(QLatin1String("MSSQL")))
    text = QStringLiteral("SELECT @@IDENTITY");
  else
    return 0;
  QSqlQuery query(db);
  if (!query.exec(text) || !query.next()) return 0;
  return query.value(0).toLongLong();
}
