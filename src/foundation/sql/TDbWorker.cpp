// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TDbWorker.h"

#include "foundation/sql/TDbTask.h"

#include <chrono>
#include <pthread.h>

namespace {
// After a task the thread looks for the next one a little while before it sleeps: a caller
// that runs statements one after another then needs no wake-up of a sleeping thread.
constexpr auto kLinger = std::chrono::microseconds(200);
} // namespace

TDbWorker::~TDbWorker() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  posted_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TDbWorker::Post(std::shared_ptr<TDbTask> task) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(task));
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Loop(); });
      threadId_.store(thread_.get_id(), std::memory_order_relaxed);
    }
  }
  posted_.notify_one();
}

std::shared_ptr<TDbTask> TDbWorker::Next() {
  const auto lingerEnd = std::chrono::steady_clock::now() + kLinger;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!queue_.empty() || stopping_ || std::chrono::steady_clock::now() >= lingerEnd) {
        posted_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return nullptr;
        current_ = std::move(queue_.front());
        queue_.pop_front();
        return current_;
      }
    }
    std::this_thread::yield();
  }
}

void TDbWorker::Loop() {
  pthread_setname_np(pthread_self(), "kestrel-db");
  while (std::shared_ptr<TDbTask> task = Next()) {
    task->Run();
    const std::lock_guard<std::mutex> lock(mutex_);
    current_.reset();
  }
}

std::shared_ptr<TDbTask> TDbWorker::Current() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}
