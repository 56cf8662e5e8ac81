// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assistant's stop flags: written on the window's thread, read by the worker thread and
// by the wait for a service answer.
#include <atomic>

struct TAiFlags {
  std::atomic<bool> closing{false};  // the assistant is closing or gone: no more chat lines
  std::atomic<bool> cancel{false};   // stop the running question as soon as possible
  bool Stopping() const { return closing.load() || cancel.load(); }
};
