// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqliteTimeLimit.h"

#include "platform/Platform.h"

#include <sqlite3.h>

namespace {
// Virtual-machine steps between two looks at the clock.
constexpr int kStepsPerCheck = 1000;
} // namespace

// A limit of 0 or less leaves db_ null, which also tells the destructor there is no handler to
// remove. For example, a clock at 5000 and a limit of 2000 give a deadline of 7000.
TSqliteTimeLimit::TSqliteTimeLimit(sqlite3* db, int limitMs) : db_(limitMs > 0 ? db : nullptr) {
  if (!db_) return;
  clock_ = &Platform().clock();
  deadlineMs_ = clock_->monotonicMs() + limitMs;
  sqlite3_progress_handler(db_, kStepsPerCheck, &TSqliteTimeLimit::OnProgress, this);
}

TSqliteTimeLimit::~TSqliteTimeLimit() {
  if (db_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

// Runs on the executing thread every kStepsPerCheck steps; returning 1 makes the statement fail as
// interrupted.
int TSqliteTimeLimit::OnProgress(void* self) {
  const auto* limit = static_cast<const TSqliteTimeLimit*>(self);
  return limit->clock_->monotonicMs() >= limit->deadlineMs_ ? 1 : 0;  // non-zero interrupts
}
