// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thread a connection lives on: it runs posted tasks one after another, in order. The
// thread starts with the first task and ends when the worker is destroyed.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <thread>

class TDbTask;

class TDbWorker {
public:
  TDbWorker() = default;
  ~TDbWorker();
  TDbWorker(const TDbWorker&) = delete;
  TDbWorker& operator=(const TDbWorker&) = delete;

  void Post(std::shared_ptr<TDbTask> task);
  // True on the worker's own thread.
  // The task running now, if any.
  std::shared_ptr<TDbTask> Current() const;
  bool OnThread() const { return std::this_thread::get_id() == threadId_.load(std::memory_order_relaxed); }

private:
  void Loop();
  std::shared_ptr<TDbTask> Next();

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::shared_ptr<TDbTask>> queue_;
  std::shared_ptr<TDbTask> current_;
  bool stopping_ = false;
  std::thread thread_;
  std::atomic<std::thread::id> threadId_{};
};
