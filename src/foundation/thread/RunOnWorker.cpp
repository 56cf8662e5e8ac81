// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/thread/RunOnWorker.h"

#include "foundation/sql/StatementWait.h"
#include "foundation/thread/RunOnUiThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <future>

bool RunOnWorker(const std::function<bool()>& work, const std::function<bool()>& cancelled, std::atomic<bool>& stop) {
  constexpr auto kEventsEvery = std::chrono::milliseconds(10);
  // While the window's thread waits here, work handed over from other threads must not run
  // statements in the middle of the caller's (a backup between its steps, say).
  const TStatementRunningScope busy;
  std::future<bool> done = std::async(std::launch::async, work);
  const bool events = QCoreApplication::instance() != nullptr && OnUiThread();
  do {
    // Without a cancel check nothing here is for the user to press: the window draws but
    // takes no input, so no second command starts inside this one.
    if (events) QCoreApplication::processEvents(cancelled ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (!stop.load() && cancelled && cancelled()) stop.store(true);
  } while (done.wait_for(kEventsEvery) != std::future_status::ready);
  const bool ok = done.get();
  return ok && !stop.load();
}
