// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlCursor.h"

namespace {
// Function-local statics are built on first use, so the cursor and the hook exist before any call
// reaches them, whatever order static initialization runs in.
TSqlCursor& Current() {
  static TSqlCursor cursor = TSqlCursor::Default;
  return cursor;
}
std::function<void(TSqlCursor)>& Hook() {
  static std::function<void(TSqlCursor)> hook;
  return hook;
}
} // namespace

TSqlCursor CurrentSqlCursor() { return Current(); }

void SetSqlCursor(TSqlCursor cursor) {
  Current() = cursor;
  // The cursor is stored before the hook runs, so the hook sees CurrentSqlCursor() already equal
  // to its argument. No hook set means only the store happens.
  if (Hook()) Hook()(cursor);
}

void SetSqlCursorHook(std::function<void(TSqlCursor)> hook) { Hook() = std::move(hook); }
