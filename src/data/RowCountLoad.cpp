// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/RowCountLoad.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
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
#include <vector>

namespace {
// A statement the database thread ran, logged on the window's thread.
struct TCountStatement {
  QString text;
  double ms = 0;
  QString error;  // empty when it ran
};
} // namespace

struct TRowCountLoad::TState {
  TRowCountLoad* owner = nullptr;  // window's thread only; cleared when dropped
  TDbConnection* connection = nullptr;
  QString database;
  QString host;
  TRowCountAsk ask;
  TDone done;
  std::weak_ptr<TDbTask> task;  // the task holds this state: no cycle
  std::atomic<bool> cancelled{false};
  // Written by the database thread, read by the window's thread after it.
  TRowCounts counts;
  std::vector<TCountStatement> ran;
  QString failure;

  // On the database thread.
  void Run() {
    if (cancelled.load()) return;
    const QSqlDatabase current = connection->Database();
    if (current.databaseName() != database || current.hostName() != host) {
      failure = QStringLiteral("The connection went to another database before the rows were counted.");
      return;
    }
    TSql runner(*connection);
    auto count = [&](const QString& text) -> qint64 {
      const TStopwatch watch = TStopwatch::StartNew();
      try {
        runner.SetText(text);
        runner.OpenUnlogged();
        const qint64 rows = runner.Fields(0).AsLargeInt();
        runner.Close();
        ran.push_back({text, watch.ElapsedMs(), {}});
        return rows;
      } catch (const ESqlError& e) {
        ran.push_back({text, watch.ElapsedMs(), e.Message()});
        failure = e.Message();
        return -1;
      }
    };
    counts.selected = ask.selectedSql.isEmpty() ? ask.knownSelected : count(ask.selectedSql);
    if (counts.selected < 0 || cancelled.load()) return;
    if (!ask.wholeSql.isEmpty() && counts.selected != ask.wholeUnless) counts.whole = count(ask.wholeSql);
  }
};

TRowCountLoad::~TRowCountLoad() { Cancel(); }

void TRowCountLoad::Start(TDbConnection& connection, const TRowCountAsk& ask, TDone done) {
  Cancel();
  auto state = std::make_shared<TState>();
  state->owner = this;
  state->connection = &connection;
  state->database = connection.Settings().databaseName;
  state->host = connection.Settings().hostName;
  state->ask = ask;
  state->done = std::move(done);
  state_ = state;
  QPointer<QCoreApplication> app = QCoreApplication::instance();
  state->task = connection.Post(QStringLiteral("Counting the rows"), [state, app] {
    state->Run();
    if (app.isNull()) return;
    QMetaObject::invokeMethod(
        app.data(),
        [state] {
          if (state->owner != nullptr) state->owner->finished(state);
        },
        Qt::QueuedConnection);
  });
}

void TRowCountLoad::Cancel() {
  if (state_ == nullptr) return;
  const std::shared_ptr<TState> state = std::move(state_);
  state_.reset();
  state->owner = nullptr;
  state->cancelled.store(true);
  if (const std::shared_ptr<TDbTask> task = state->task.lock(); task != nullptr && !task->Done()) {
    task->RequestCancel();
    task->RunEngineCancel();
  }
}

void TRowCountLoad::finished(const std::shared_ptr<TState>& state) {
  if (state != state_) return;
  state_.reset();
  state->owner = nullptr;
  for (const TCountStatement& statement : state->ran) {
    Log().AddSql(statement.text);
    if (statement.error.isEmpty())
      Log().AddNote(ISqlRunner::SelectedRowsNote(1, statement.ms));
    else
      Log().AddErrorLine(statement.error);
  }
  if (!state->failure.isEmpty()) {
    if (state->ran.empty()) Log().AddErrorLine(state->failure);
    return;
  }
  if (state->done) state->done(state->counts);
}
