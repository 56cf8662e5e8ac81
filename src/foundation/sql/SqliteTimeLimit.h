// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While one lives, a statement running on the SQLite handle is interrupted once the time
// limit has passed (through the engine's progress handler, removed again at the end).
#include "platform/ClockSeam.h"

struct sqlite3;

class TSqliteTimeLimit {
public:
  // No handler is installed for a limit of 0 or less.
  TSqliteTimeLimit(sqlite3* db, int limitMs);
  ~TSqliteTimeLimit();
  TSqliteTimeLimit(const TSqliteTimeLimit&) = delete;
  TSqliteTimeLimit& operator=(const TSqliteTimeLimit&) = delete;

private:
  static int OnProgress(void* self);

  sqlite3* db_;
  IClockSeam* clock_ = nullptr;
  qint64 deadlineMs_ = 0;
};
