// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/StatementWait.h"

#include "foundation/sql/CommandPace.h"
#include "foundation/sql/TDbTask.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
// A short statement ends while the caller still looks: it costs no sleep and no wake-up.
constexpr auto kSpin = std::chrono::microseconds(1000);
// Up to this long the caller blocks; nothing needs drawing that soon.
constexpr auto kBlock = std::chrono::milliseconds(15);

TStatementWaitHook& Hook() {
  static TStatementWaitHook hook;
  return hook;
}

std::atomic<int>& RunningCount() {
  static std::atomic<int> count{0};
  return count;
}

bool OnUserInterfaceThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}
} // namespace

void SetStatementWaitHook(TStatementWaitHook hook) { Hook() = std::move(hook); }

bool StatementRunning() { return RunningCount().load() > 0; }

TStatementRunningScope::TStatementRunningScope() : counted_(CurrentDbTask() == nullptr) {
  if (counted_) ++RunningCount();
}
TStatementRunningScope::~TStatementRunningScope() {
  if (counted_) --RunningCount();
}

namespace {
void WaitForTaskAlone(TDbConnection& connection, TDbTask& task) {
  const auto spinEnd = std::chrono::steady_clock::now() + kSpin;
  while (!task.Done() && std::chrono::steady_clock::now() < spinEnd) std::this_thread::yield();
  if (task.Done()) return;
  if (!Hook() || !OnUserInterfaceThread()) {
    task.Wait();
    return;
  }
  if (task.WaitFor(kBlock)) return;
  Hook()(connection, task);
  task.Wait();
}
} // namespace

void WaitForTask(TDbConnection& connection, TDbTask& task) {
  const TStatementRunningScope running;
  CommandWaitBegins();
  WaitForTaskAlone(connection, task);
  // Between one command's statements the window breathes now and then (CommandPace.h).
  CommandWaitEnds();
}
