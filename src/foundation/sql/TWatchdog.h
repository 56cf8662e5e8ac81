// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calls a function from a thread of its own once a time has passed, unless the watchdog is
// destroyed first. Used to stop a statement that runs past its time limit where the engine
// has no limit of its own.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TWatchdog {
public:
  TWatchdog(int limitMs, std::function<void()> fire);
  ~TWatchdog();
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

  // Whether the function was called.
  bool Fired() const;

private:
  mutable std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  bool fired_ = false;
  std::thread thread_;
};
