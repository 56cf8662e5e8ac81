// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stoppable loop over catalog objects on the window's thread: each step may run a
// statement (a definition fetched from the server), and between two objects the breath
// runs (the window draws; the caller's input blocker lets only "Stop" and Esc through, which
// call AskStop). The dependency search and the search commands share it.
#include <atomic>
#include <functional>

class TObjectLoop {
public:
  // Runs between objects; none by default.
  void SetBreath(std::function<void()> breath) { breath_ = std::move(breath); }
  // Asked by "Stop" or Esc; the loop ends before the next object.
  void AskStop() { stop_.store(true); }
  bool StopAsked() const { return stop_.load(); }
  // Forgets an earlier stop, before a new command.
  void Reset() { stop_.store(false); }
  // The flag a worker thread watches (RunOnWorker's `stop`).
  std::atomic<bool>& StopFlag() { return stop_; }

  // Calls step(i) for i = 0 … count-1, with the breath before every object but the first.
  // False when a stop was asked before the end (also before the first object).
  bool Run(int count, const std::function<void(int)>& step);

private:
  std::function<void()> breath_;
  std::atomic<bool> stop_{false};
};
