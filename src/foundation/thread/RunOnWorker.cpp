#include "foundation/thread/RunOnWorker.h"

#include "foundation/thread/RunOnUiThread.h"

#include <QCoreApplication>
#include <chrono>
#include <future>

bool RunOnWorker(const std::function<bool()>& work, const std::function<bool()>& cancelled, std::atomic<bool>& stop) {
  constexpr auto kEventsEvery = std::chrono::milliseconds(10);
  std::future<bool> done = std::async(std::launch::async, work);
  const bool events = QCoreApplication::instance() != nullptr && OnUiThread();
  do {
    if (events) QCoreApplication::processEvents();
    if (!stop.load() && cancelled && cancelled()) stop.store(true);
  } while (done.wait_for(kEventsEvery) != std::future_status::ready);
  const bool ok = done.get();
  return ok && !stop.load();
}
