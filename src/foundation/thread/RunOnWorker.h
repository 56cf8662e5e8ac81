// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work that must not hold up the window: it runs on a thread of its own while the
// calling thread waits. On the window's thread the wait lets events run about every 10 ms,
// so the window keeps drawing and a "Stop" button is noticed; without a cancel check the
// user's input waits until the work has ended.
#include <atomic>
#include <functional>

// Runs `work` on a new thread and waits for it to end. `cancelled`, when given, is asked on
// the calling thread while it waits; once it answers true, `stop` is set, which `work` is
// to watch and end early on. Returns what `work` returned, or false when it was stopped.
// An exception `work` throws reaches the caller.
bool RunOnWorker(const std::function<bool()>& work, const std::function<bool()>& cancelled, std::atomic<bool>& stop);
