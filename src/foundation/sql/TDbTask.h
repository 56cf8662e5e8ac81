// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One piece of work for a connection's database thread: what it is (for the progress
// window), the work itself, and what the waiting caller and the user see of it while it
// runs (elapsed time, rows fetched so far, a cancel request).
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

class TSqlResult;

class TDbTask {
public:
  // A result's first rows are offered once they number kFirstRows, or once kFirstRowsMs have
  // passed with at least one, whichever comes first.
  static constexpr qint64 kFirstRows = 1000;
  static constexpr qint64 kFirstRowsMs = 50;
  using TRowsOffer = std::function<void(const TSqlResult& rowsSoFar)>;

  TDbTask(QString what, std::function<void()> work) : what_(std::move(what)), work_(std::move(work)) {}
  TDbTask(const TDbTask&) = delete;
  TDbTask& operator=(const TDbTask&) = delete;

  // The statement (or "Connecting…") shown while the task runs.
  const QString& What() const { return what_; }

  // On the database thread: runs the work, keeps its failure, and wakes the waiter.
  void Run();
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Waits for the end of the task, at most `timeout`; true when it has ended.
  bool WaitFor(std::chrono::microseconds timeout);
  void Wait();
  // Called once on the database thread as the work ends, under the task's lock (so it may only
  // post, e.g. wake the waiter's event loop); not called when set after the end or cleared.
  void SetOnEnd(std::function<void()> onEnd);
  // Rethrows the work's failure in the caller.
  void RethrowFailure() const;
  bool Failed() const { return static_cast<bool>(failure_); }

  // Milliseconds since the work began (0 while it waits in the queue).
  qint64 ElapsedMs() const;
  // Rows fetched so far by the running statement.
  qint64 Rows() const { return rows_.load(std::memory_order_relaxed); }
  void SetRows(qint64 rows) { rows_.store(rows, std::memory_order_relaxed); }

  // On the database thread, before the fetch: `offer` gets the result being fetched once, when
  // its first rows are in (for showing them while the rest comes; it copies what it keeps).
  void SetRowsOffer(TRowsOffer offer) { offer_ = std::move(offer); }
  // The fetch loops call it before each row with the result so far.
  void OfferRows(const TSqlResult& result, qint64 rows) {
    if (!offer_ || rows == 0) return;
    if (rows >= kFirstRows || ((rows & 63) == 0 && ElapsedMs() >= kFirstRowsMs)) offerNow(result);
  }

  // Asked by the user; the fetch loops stop at the next row, the engine is told separately.
  void RequestCancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool CancelRequested() const { return cancelled_.load(std::memory_order_relaxed); }
  // The engine's own way to stop the statement running now, set by the database thread for
  // as long as it holds (cleared with an empty function); Cancel calls it from any thread.
  void SetEngineCancel(std::function<void()> cancel);
  // False when no engine cancel is set.
  bool RunEngineCancel();

private:
  void offerNow(const TSqlResult& result);

  QString what_;
  TRowsOffer offer_;  // database thread only
  std::function<void()> work_;
  std::exception_ptr failure_;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<qint64> rows_{0};
  std::atomic<qint64> startedNs_{0};
  std::atomic<qint64> endedNs_{0};
  std::mutex mutex_;
  std::condition_variable ended_;
  std::function<void()> onEnd_;  // guarded by mutex_
  std::mutex engineCancelMutex_;
  std::function<void()> engineCancel_;
};

// The task running on the calling database thread; nullptr elsewhere.
TDbTask* CurrentDbTask();
void SetCurrentDbTask(TDbTask* task);

// For work on the database thread that goes in steps: false once the user cancelled.
inline bool TaskGoesOn() {
  const TDbTask* task = CurrentDbTask();
  return task == nullptr || !task->CancelRequested();
}

// For the fetch loops on the database thread: notes that `rows` rows have been read and
// tells whether to go on (false once the user cancelled). Before row `rows` of `result` is
// added, the rows before it may be offered (TDbTask::SetRowsOffer).
inline bool FetchGoesOn(qint64 rows, const TSqlResult& result) {
  TDbTask* task = CurrentDbTask();
  if (task == nullptr) return true;
  if ((rows & 255) == 0) task->SetRows(rows);
  task->OfferRows(result, rows - 1);
  return !task->CancelRequested();
}
