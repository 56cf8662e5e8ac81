// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TWatchdog.h"

#include <chrono>

TWatchdog::TWatchdog(int limitMs, std::function<void()> fire) {
  thread_ = std::thread([this, limitMs, fire = std::move(fire)] {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate makes this return early, without calling the function, once the destructor
    // sets stopping_ before the limit.
    if (stop_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return stopping_; })) return;
    fired_ = true;
    // The lock is released before the call, so Fired() and the destructor are not held up while
    // the function runs.
    lock.unlock();
    fire();
  });
}

TWatchdog::~TWatchdog() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  // Waits for the thread, including a call to the function already under way.
  thread_.join();
}

bool TWatchdog::Fired() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return fired_;
}
