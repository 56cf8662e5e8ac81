// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting in a test for something another thread brings about: checks `condition` every
// few milliseconds until it holds or `timeout` has passed (generous, so that a slow or
// busy machine only waits longer, never fails). True when the condition holds.
#include <chrono>
#include <thread>

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
