// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TSql.h"

#include "foundation/sql/DbCancel.h"
#include "foundation/sql/DriverBytesBatch.h"
#include "foundation/sql/MariaDbBatch.h"
#include "foundation/sql/PostgresBatch.h"
#include "foundation/sql/PostgresHandle.h"
#include "foundation/sql/QtSqlBatch.h"
#include "foundation/sql/SqliteBatch.h"
#include "foundation/sql/SqlParamScan.h"
#include "foundation/sql/SqliteTimeLimit.h"
#include "foundation/sql/TDbTask.h"
#include "foundation/sql/TWatchdog.h"

#include <QSqlQuery>
#include <optional>
#include <sqlite3.h>

// The shared runner; the default constructor binds it to dbConnection.
TSql sql;

namespace {
// The start of a byte batch is what the progress window shows of it.
constexpr qsizetype kShownBytes = 2000;
} // namespace

// Engine, time limit and the single read-only flag are read on the calling thread before handing
// over; the work captures locals by reference, which works because Run waits for it to end.
TBatchOutcome TSql::RunBatch(const QString& text, const TSqlParams& params, TSqlResult& result) {
  TBatchOutcome outcome;
  const TEngine engine = Engine();
  const int limitMs = TimeLimitMs();
  const bool singleReadOnly = SingleReadOnlyQuery();
  connection_->Run(text, [&] {
    // Passes the runner's rows offer to the task so the first rows can be shown while the fetch
    // goes on.
    if (TDbTask* task = CurrentDbTask(); task != nullptr && rowsOffer_) task->SetRowsOffer(rowsOffer_);
    const QSqlDatabase db = connection_->Database();
    // The failure is thrown on the database thread and rethrown in the caller by Run.
    if (!db.isValid() || !db.isOpen()) throw ESqlError(SqlLayerMessage(QStringLiteral("The database is not connected.")));
    if (engine == TEngine::Sqlite) {
      // The native SQLite path needs the raw handle; without one the batch falls through to the Qt
      // path below. The time limit object lives only for this batch.
      if (sqlite3* handle = SqliteHandle(db)) {
        const TSqliteTimeLimit limit(handle, limitMs);
        outcome = RunSqliteBatch(handle, text, params, result, singleReadOnly);
        return;
      }
    }
    if (engine == TEngine::Postgres) {
      // Parameters go in as literals (fValue's forms), so the server reads them by the
      // column they meet, as a typed literal.
      outcome = RunPostgresBatch(PostgresConnHandle(db), WriteSqlParams(text, params, engine).toUtf8(), singleReadOnly, result);
      return;
    }
    std::optional<TMariaDbOneStatement> oneStatement;
    // For MySQL with single read-only on and a raw handle, a one-statement guard lives in the
    // optional until the work returns, covering the whole Qt batch.
    if (singleReadOnly && engine == TEngine::MySql)
      if (MYSQL* handle = MariaDbHandle(db)) oneStatement.emplace(handle);
    // MS SQL has no time limit of its own for a query: past the limit it is cancelled.
    std::optional<TWatchdog> limit;
    TDbTask* task = CurrentDbTask();
    // A watchdog only for MS SQL with a positive limit and a running task; on expiry it runs the
    // task's engine cancel. It is destroyed when the work returns, before the task ends.
    if (limitMs > 0 && task && engine == TEngine::MsSql) limit.emplace(limitMs, [task] { task->RunEngineCancel(); });
    outcome = RunQtSqlBatch(db, engine, text, params, result);
  });
  return outcome;
}

TBatchOutcome TSql::RunBatchBytes(const QByteArray& bytes, TSqlResult& result) {
  std::optional<TBatchOutcome> outcome;
  const TEngine engine = Engine();
  // The progress window shows the first 2000 bytes, decoded as UTF-8.
  connection_->Run(QString::fromUtf8(bytes.left(kShownBytes)),
                   [&] { outcome = RunDriverBytesBatch(connection_->Database(), engine, bytes, result); });
  // When the driver path leaves the outcome empty, the base runner's handling is used, outside the
  // database thread.
  if (outcome) return *outcome;
  return ISqlRunner::RunBatchBytes(bytes, result);
}

TBatchOutcome TSql::RunCopyInBytes(const QByteArray& statement, const QByteArray& rows) {
  // COPY in is handled natively for Postgres only; other engines use the base runner.
  if (Engine() != TEngine::Postgres) return ISqlRunner::RunCopyInBytes(statement, rows);
  TBatchOutcome outcome;
  connection_->Run(QString::fromUtf8(statement.left(kShownBytes)),
                   [&] { outcome = RunPostgresCopyIn(PostgresConnHandle(connection_->Database()), statement, rows); });
  return outcome;
}

int TSql::InTransaction() {
  // Answers -1 (unknown) at once when not connected, without posting work.
  if (!connection_->Connected()) return -1;
  const TEngine engine = Engine();
  int state = -1;
  connection_->Run(QStringLiteral("Reading the transaction state"), [&] {
    const QSqlDatabase db = connection_->Database();
    // For MS SQL only, an unknown state falls back to @@TRANCOUNT: any count above zero is 1, e.g.
    // 2 gives 1, 0 gives 0.
    state = InTransactionHere(db, engine, true);
    if (state != -1 || engine != TEngine::MsSql || !db.isValid() || !db.isOpen()) return;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT @@TRANCOUNT")) && query.next()) state = query.value(0).toInt() > 0 ? 1 : 0;
  });
  return state;
}

qint64 TSql::LastInsertId() {
  const TEngine engine = Engine();
  // Stays 0 when not connected, for Firebird, or when the query fails.
  qint64 id = 0;
  connection_->Run(QStringLiteral("Reading the last generated key"), [&] {
    const QSqlDatabase db = connection_->Database();
    if (!db.isValid() || !db.isOpen()) return;
    QString text;
    switch (engine) {
      case TEngine::Sqlite:
        // SQLite asks its C API directly; no query is run.
        if (sqlite3* handle = SqliteHandle(db)) id = static_cast<qint64>(sqlite3_last_insert_rowid(handle));
        return;
      case TEngine::MySql: text = QStringLiteral("SELECT LAST_INSERT_ID()"); break;
      case TEngine::MsSql: text = QStringLiteral("SELECT @@IDENTITY"); break;
      // Postgres is read through PostgresLastValue instead of a query here.
      case TEngine::Postgres: id = PostgresLastValue(db); return;
      case TEngine::Firebird: return;
    }
    QSqlQuery query(db);
    if (query.exec(text) && query.next()) id = query.value(0).toLongLong();
  });
  return id;
}
