// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a caller waits for the work it handed to a connection's database thread. Without a
// hook (the logic's tests, benchmarks, other threads) the caller simply blocks; the window
// layer registers a hook that keeps the window drawn, shows the progress and offers Cancel
// while a statement runs long.
#include <functional>

class TDbConnection;
class TDbTask;

using TStatementWaitHook = std::function<void(TDbConnection& connection, TDbTask& task)>;

// The hook runs on the user-interface thread only and returns once the task has ended.
void SetStatementWaitHook(TStatementWaitHook hook);
// Waits for `task` (posted to `connection`'s thread) to end.
void WaitForTask(TDbConnection& connection, TDbTask& task);

// True while a statement runs for a caller: timers that would run statements skip their
// turn then, so that nothing runs inside another statement.
bool StatementRunning();

// Marks a statement as running for its lifetime. Work of a database thread's own (a count or
// a catalog load in the background) marks nothing: no caller waits for it.
class TStatementRunningScope {
public:
  TStatementRunningScope();
  ~TStatementRunningScope();
  TStatementRunningScope(const TStatementRunningScope&) = delete;
  TStatementRunningScope& operator=(const TStatementRunningScope&) = delete;

private:
  bool counted_;
};
