// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/QtSqlBatch.h"

#include "foundation/sql/DbCancel.h"
#include "foundation/sql/SqlCellText.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlParamScan.h"
#include "foundation/sql/TDbTask.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

namespace {

// MySQL's column types for binary large objects (TINY/MEDIUM/LONG/BLOB).
bool IsMySqlBlobType(int typeId) { return typeId >= 249 && typeId <= 252; }

// The server's own text is preferred; the driver's text stands in only when the server's is empty
// or only whitespace.
QString ErrorText(const QSqlError& error) {
  const QString db = error.databaseText().trimmed();
  return db.isEmpty() ? error.driverText().trimmed() : db;
}

// Errors that mean the server or the network is gone: MySQL's "server has gone away",
// "lost connection", "server shutdown in progress", "connection was killed", and ODBC's
// communication-link states.
bool MeansConnectionLost(TEngine engine, const QSqlError& error) {
  // MySQL codes are matched whole, while every other engine, Firebird included, is checked by
  // prefix against the ODBC states, so a state with more text after it still matches.
  const QString code = error.nativeErrorCode();
  if (engine == TEngine::MySql) {
    static const QStringList lost{QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                  QStringLiteral("1053"), QStringLiteral("1927")};
    return lost.contains(code);
  }
  return code.startsWith(QLatin1String("08S01")) || code.startsWith(QLatin1String("08003"));
}

// Always throws. A lost connection throws ESqlConnectionLost instead of ESqlError, so callers can
// catch the two apart, and an empty message becomes a fixed text.
[[noreturn]] void Fail(TEngine engine, const QSqlError& error) {
  QString text = ErrorText(error);
  if (text.isEmpty()) text = QStringLiteral("Unknown database error.");
  if (MeansConnectionLost(engine, error)) throw ESqlConnectionLost(SqlDriverMessage(engine, text));
  throw ESqlError(SqlDriverMessage(engine, text));
}
} // namespace

void FetchQtSqlResult(QSqlQuery& query, TSqlResult& result) {
  const QSqlRecord record = query.record();
  const int cols = record.count();
  QVector<TSqlColumn> columns;
  QVector<bool> blobColumns;
  columns.reserve(cols);
  for (int c = 0; c < cols; ++c) {
    const QSqlField f = record.field(c);
    // A column counts as a blob only when Qt hands it over as a QByteArray and the driver's own
    // type id is in MySQL's blob range; other engines' byte columns keep the type
    // FieldTypeOfMetaType gives.
    const int typeId = f.metaType().id();
    const bool blob = typeId == QMetaType::QByteArray && IsMySqlBlobType(f.typeID());
    blobColumns.push_back(blob);
    columns.push_back({f.name(), blob ? TFieldType::Blob : FieldTypeOfMetaType(typeId)});
  }
  // The columns are read from the record before `result` is cleared and set, so every row that
  // follows has its column list in place.
  result.Clear();
  result.SetColumns(std::move(columns));
  qint64 rows = 0;
  while (query.next()) {
    // FetchGoesOn sees the running count, 1 for the first row; when it refuses, the fetch ends
    // with an error rather than a short result.
    if (!FetchGoesOn(++rows, result)) throw ESqlError(SqlLayerMessage(QStringLiteral("The fetch was stopped.")));
    result.BeginRow();
    for (int c = 0; c < cols; ++c) {
      const QVariant v = query.value(c);
      // NULL goes in through AddNull, apart from the cell text, so it stays distinct from an empty
      // string.
      if (v.isNull()) {
        result.AddNull();
        continue;
      }
      AppendValueText(result.RowBuffer(), v);
      result.CommitCell(blobColumns[c] ? TSqlResult::Blob : TSqlResult::None);
    }
    result.EndRow();
  }
}

TBatchOutcome RunQtSqlBatch(const QSqlDatabase& db, TEngine engine, const QString& text,
                            const TSqlParams& params, TSqlResult& result) {
  // The query is only built on an open, valid connection.
  if (!db.isValid() || !db.isOpen()) throw ESqlError(SqlLayerMessage(QStringLiteral("The database is not connected.")));
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // HighPrecision keeps numeric values out of double, so decimals are not rounded on the way to
  // text.
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  // MS SQL statements are stopped through ODBC's SQLCancel on the query's statement handle,
  // for as long as the query lives.
  TDbTask* task = CurrentDbTask();
  const bool odbc = task != nullptr && engine == TEngine::MsSql;
  // The cancel captures the query's result object and uses its statement handle, so it is valid
  // only while `query` lives.
  if (odbc) task->SetEngineCancel([result = query.result()] { CancelOdbcStatement(result->handle()); });
  // The guard's destructor clears the cancel on every exit, including a throw from Fail, so no
  // cancel outlives the handle it points at.
  struct TEngineCancelEnd {
    TDbTask* task;
    ~TEngineCancelEnd() {
      if (task) task->SetEngineCancel({});
    }
  } engineCancelEnd{odbc ? task : nullptr};
  bool ok;
  // MySQL gets its parameters as literals in the text, and a batch without parameters runs
  // unprepared; only the other engines prepare and bind.
  if (engine == TEngine::MySql || params.Empty()) {
    ok = query.exec(engine == TEngine::MySql ? WriteSqlParams(text, params, engine) : text);
  } else {
    ok = query.prepare(text);
    if (ok) {
      for (int i = 0; i < params.Count(); ++i)
        query.bindValue(QLatin1Char(':') + params[i].Name(), params[i].Value());
      ok = query.exec();
    }
  }
  if (!ok) Fail(engine, query.lastError());

  TBatchOutcome outcome;
  for (;;) {
    if (query.isSelect()) {
      // Each result set is fetched into a local first, so a fetch that throws leaves the caller's
      // `result` as it was; a later result set replaces an earlier one.
      TSqlResult fetched;
      FetchQtSqlResult(query, fetched);
      if (query.lastError().isValid()) Fail(engine, query.lastError());
      result = std::move(fetched);
      outcome.hasResultSet = true;
    } else {
      // Qt gives -1 when the count is unknown, which becomes 0; a later statement's count
      // overwrites an earlier one.
      outcome.rowsAffected = qMax(0, query.numRowsAffected());
    }
    // nextResult returns false both at the end and on failure; lastError tells the two apart.
    if (!query.nextResult()) {
      if (query.lastError().isValid()) Fail(engine, query.lastError());
      break;
    }
  }
  return outcome;
}
