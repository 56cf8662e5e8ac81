// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/thread/RunOnUiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

// With no application instance every thread counts as the main one, so the step runs in place.
bool OnUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnUiThread(const std::function<void()>& step) {
  if (OnUiThread()) {
    step();
    return;
  }
  std::exception_ptr failure;
  // The blocking connection keeps this thread waiting until the lambda has run, so `step` and
  // `failure` are still alive when it uses them.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&step, &failure] {
        try {
          step();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}
