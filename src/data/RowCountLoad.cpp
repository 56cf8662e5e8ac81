// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/RowCountLoad.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/RanStatements.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TDbConnection.h"
#include "foundation/sql/TDbTask.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/TStopwatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>
#include <atomic>
#include <optional>
#include <vector>

struct TRowCountLoad::TState {
  TRowCountLoad* owner = nullptr;  // window's thread only; cleared when dropped
  TDbConnection* connection = nullptr;
  QString database;
  QString host;
  TRowCountAsk ask;
  TDone done;
  std::weak_ptr<TDbTask> task;  // the task holds this state: no cycle
  // Atomic because Cancel sets it on the window's thread while Run reads it on the database
  // thread.
  std::atomic<bool> cancelled{false};
  // Written by the database thread, read by the window's thread after it.
  TRowCounts counts;
  std::vector<TRanStatement> ran;
  QString failure;

  // On the database thread.
  void Run() {
    // A load dropped before its task starts reads nothing. Its owner is already cleared, so no
    // answer is delivered.
    if (cancelled.load()) return;
    const QSqlDatabase current = connection->Database();
    // The name and host were taken at Start; any change since then means the counts would come
    // from another database.
    if (current.databaseName() != database || current.hostName() != host) {
      failure = QStringLiteral("The connection went to another database before the rows were counted.");
      return;
    }
    TSql runner(*connection);
    // An empty result from this callback, after a cancel or an error, makes ReadRowCounts stop
    // reading.
    counts = ReadRowCounts(ask, [&](const QString& text) -> std::optional<qint64> {
      if (cancelled.load()) return std::nullopt;
      const TStopwatch watch = TStopwatch::StartNew();
      try {
        runner.SetText(text);
        runner.OpenUnlogged();
        const qint64 rows = runner.Fields(0).AsLargeInt();
        runner.Close();
        // Every statement run, whether it succeeded or failed, is recorded here so the window's
        // thread can log it later.
        ran.push_back({text, 1, watch.ElapsedMs(), {}});
        return rows;
      } catch (const ESqlError& e) {
        ran.push_back({text, 0, watch.ElapsedMs(), e.Message()});
        failure = e.Message();
        return std::nullopt;
      }
    });
  }
};

TRowCounts ReadRowCounts(const TRowCountAsk& ask, const std::function<std::optional<qint64>(const QString&)>& count) {
  TRowCounts counts;
  if (ask.selectedSql.isEmpty()) {
    counts.selected = ask.knownSelected;
  } else {
    const std::optional<qint64> selected = count(ask.selectedSql);
    // If the page's count fails, both counts stay -1 and the table is not read.
    if (!selected) return counts;
    counts.selected = *selected;
  }
  // With wholeUnless 500: a selected count of 500 leaves whole at -1, and 480 reads the table. A
  // failed table count gives -1.
  if (!ask.wholeSql.isEmpty() && counts.selected != ask.wholeUnless) counts.whole = count(ask.wholeSql).value_or(-1);
  return counts;
}

TRowCountLoad::~TRowCountLoad() { Cancel(); }

void TRowCountLoad::Start(TDbConnection& connection, const TRowCountAsk& ask, TDone done) {
  // Any earlier load is dropped first, so at most one state is pending and it is the one in
  // state_.
  Cancel();
  auto state = std::make_shared<TState>();
  state->owner = this;
  state->connection = &connection;
  state->database = connection.Settings().databaseName;
  state->host = connection.Settings().hostName;
  state->ask = ask;
  state->done = std::move(done);
  state_ = state;
  // If the application object is gone when the task ends, nothing is posted back.
  QPointer<QCoreApplication> app = QCoreApplication::instance();
  // The lambda holds the state by shared pointer, so the state outlives this object. The state
  // points back to the task only weakly.
  state->task = connection.Post(QStringLiteral("Counting the rows"), [state, app] {
    state->Run();
    if (app.isNull()) return;
    QMetaObject::invokeMethod(
        app.data(),
        [state] {
          // Runs on the window's thread. After a Cancel or the end of the object, owner is null
          // and the answer is dropped.
          if (state->owner != nullptr) state->owner->finished(state);
        },
        Qt::QueuedConnection);
  });
}

void TRowCountLoad::Cancel() {
  if (state_ == nullptr) return;
  // state_ is cleared before the task is stopped, so Pending() is false from here on.
  const std::shared_ptr<TState> state = std::move(state_);
  state_.reset();
  state->owner = nullptr;
  state->cancelled.store(true);
  // Only a task that has not finished is asked to stop, both by the flag and by the engine's
  // cancel.
  if (const std::shared_ptr<TDbTask> task = state->task.lock(); task != nullptr && !task->Done()) {
    task->RequestCancel();
    task->RunEngineCancel();
  }
}

void TRowCountLoad::finished(const std::shared_ptr<TState>& state) {
  // An answer from a state that a newer Start or a Cancel has replaced is ignored.
  if (state != state_) return;
  state_.reset();
  state->owner = nullptr;
  LogRanStatements(state->ran);
  if (!state->failure.isEmpty()) {
    // When statements were recorded, the failure is already in their log; otherwise (for example,
    // the connection moved) it is logged here. In both cases `done` is not called.
    if (state->ran.empty()) Log().AddErrorLine(state->failure);
    return;
  }
  if (state->done) state->done(state->counts);
}
