// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TDbTask.h"

namespace {
// Thread-local, so each database thread sees only the task it is running itself; Run saves and
// restores it, so work run in place inside another task puts the outer task back when it ends.
thread_local TDbTask* currentTask = nullptr;

// Steady clock, so elapsed times do not jump when the wall clock is changed; 0 in startedNs_ or
// endedNs_ means not set yet.
qint64 NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

TDbTask* CurrentDbTask() { return currentTask; }
void SetCurrentDbTask(TDbTask* task) { currentTask = task; }

void TDbTask::Run() {
  startedNs_.store(NowNs(), std::memory_order_relaxed);
  // Kept so a nested Run hands CurrentDbTask back to the enclosing task instead of clearing it.
  TDbTask* outer = currentTask;
  currentTask = this;
  try {
    work_();
  } catch (...) {
    // Every exception is kept here instead of escaping the database thread; the waiter gets it
    // back through RethrowFailure.
    failure_ = std::current_exception();
  }
  currentTask = outer;
  endedNs_.store(NowNs(), std::memory_order_relaxed);
  {
    // done_ is set under the same lock the waiters' predicate runs under, so a waiter cannot
    // check, miss the flag and then sleep through the notify.
    const std::lock_guard<std::mutex> lock(mutex_);
    done_.store(true, std::memory_order_release);
    if (onEnd_) onEnd_();
  }
  ended_.notify_all();
}

bool TDbTask::WaitFor(std::chrono::microseconds timeout) {
  if (Done()) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, timeout, [this] { return Done(); });
}

void TDbTask::Wait() {
  if (Done()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return Done(); });
}

void TDbTask::SetOnEnd(std::function<void()> onEnd) {
  const std::lock_guard<std::mutex> lock(mutex_);
  onEnd_ = std::move(onEnd);
}

void TDbTask::RethrowFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

void TDbTask::offerNow(const TSqlResult& result) {
  // The offer is moved out and cleared before it is called, so OfferRows finds it empty afterwards
  // and each result is offered at most once.
  const TRowsOffer offer = std::move(offer_);
  offer_ = nullptr;
  offer(result);
}

qint64 TDbTask::ElapsedMs() const {
  const qint64 started = startedNs_.load(std::memory_order_relaxed);
  // Queued tasks report 0; a running task measures up to now, an ended one up to its end, e.g.
  // started 1,000,000,000 ns and ended 1,120,000,000 ns gives 120.
  if (started == 0) return 0;
  const qint64 ended = endedNs_.load(std::memory_order_relaxed);
  return ((ended != 0 ? ended : NowNs()) - started) / 1000000;
}

void TDbTask::SetEngineCancel(std::function<void()> cancel) {
  const std::lock_guard<std::mutex> lock(engineCancelMutex_);
  engineCancel_ = std::move(cancel);
}

bool TDbTask::RunEngineCancel() {
  // The same lock as SetEngineCancel, so the database thread cannot clear or replace the function
  // while another thread is calling it.
  const std::lock_guard<std::mutex> lock(engineCancelMutex_);
  if (!engineCancel_) return false;
  engineCancel_();
  return true;
}
