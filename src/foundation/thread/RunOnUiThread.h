// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a step on the application's main (window) thread and waits until it has run. Called
// on the main thread, the step runs in place. An exception the step throws reaches the
// caller on its own thread. The main thread must never wait for the calling thread while
// the step is queued, or both wait forever.
#include <functional>

void RunOnUiThread(const std::function<void()>& step);

// True when called on the application's main thread (or when no application exists).
bool OnUiThread();
