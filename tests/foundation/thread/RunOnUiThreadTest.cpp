// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/thread/RunOnUiThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <stdexcept>

namespace {

// Runs `work` on a thread of its own while the main thread serves its queued steps.
void RunOnWorker(const std::function<void()>& work) {
  // The loop runs on the main thread so that steps the worker queues there get served while it
  // waits.
  QEventLoop loop;
  QThread* worker = QThread::create(work);
  // The worker emits finished from its own thread, so the quit is queued to the main thread's loop
  // and runs once the work is done.
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec();
  // Waiting makes sure the thread has fully exited before the QThread object is deleted.
  worker->wait();
  delete worker;
}

}  // namespace

TEST(RunOnUiThread, OnTheMainThreadRunsInPlace) {
  QThread* ranOn = nullptr;
  RunOnUiThread([&] { ranOn = QThread::currentThread(); });
  EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
  EXPECT_TRUE(OnUiThread());
}

TEST(RunOnUiThread, FromAWorkerRunsOnTheMainThreadAndWaits) {
  QThread* ranOn = nullptr;
  bool workerOnUi = true;
  int valueAfterwards = 0;
  // The lambda captures locals by reference; they outlive it because RunOnWorker returns only
  // after the worker has finished.
  RunOnWorker([&] {
    workerOnUi = OnUiThread();
    int value = 0;
    RunOnUiThread([&] {
      ranOn = QThread::currentThread();
      value = 42;
    });
    valueAfterwards = value;  // the step has run when the call returns
  });
  EXPECT_FALSE(workerOnUi);
  EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
  EXPECT_EQ(valueAfterwards, 42);
}

TEST(RunOnUiThread, AnExceptionOfTheStepReachesTheWorker) {
  QString caught;
  RunOnWorker([&] {
    try {
      // The throw happens on the main thread; the test expects it to be rethrown on the worker
      // inside this try.
      RunOnUiThread([] { throw std::runtime_error("step failed"); });
    } catch (const std::runtime_error& error) {
      caught = QString::fromUtf8(error.what());
    }
  });
  EXPECT_EQ(caught, QStringLiteral("step failed"));
}
