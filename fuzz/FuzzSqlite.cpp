// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSqlite.h"

#include "FuzzSupport.h"

namespace {
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA: return SQLITE_DENY;
    default: return SQLITE_OK;
  }
}

// Called every 1000 virtual machine steps: a statement stops after a million.
int Progress(void* steps) { return ++*static_cast<int*>(steps) > 1000 ? 1 : 0; }
int progressSteps = 0;
} // namespace

TFuzzSqlite FuzzSqliteOpen(TFuzzGuard guard) {
  // The heap limit is process-wide, so it is set once, on the first open, and covers every
  // database opened after it.
  static const bool limited = [] {
    sqlite3_hard_heap_limit64(256LL * 1024 * 1024);
    return true;
  }();
  (void)limited;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr) !=
      SQLITE_OK)
    FuzzFail(QStringLiteral("cannot open an in-memory SQLite database"));
  TFuzzSqlite db(raw);
  // An unguarded database returns with no tables, limits, authorizer or progress handler.
  if (guard == TFuzzGuard::Off) return db;
  if (sqlite3_exec(raw, "CREATE TABLE t(a, b); CREATE TABLE u(c)", nullptr, nullptr, nullptr) != SQLITE_OK)
    FuzzFail(QStringLiteral("cannot create the tables"));
  sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 0);
  // A string or blob may hold at most 1,000,000 bytes.
  sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, 1000000);
  sqlite3_set_authorizer(raw, Authorize, nullptr);
  // The counter is one global shared by every guarded database, so each open starts it again at
  // zero.
  progressSteps = 0;
  sqlite3_progress_handler(raw, 1000, Progress, &progressSteps);
  return db;
}

TFuzzPrepared FuzzPrepare(sqlite3* db, const char* begin, const char* end) {
  TFuzzPrepared prepared;
  sqlite3_stmt* raw = nullptr;
  prepared.rc = sqlite3_prepare_v2(db, begin, static_cast<int>(end - begin), &raw, &prepared.tail);
  prepared.statement.reset(raw);
  return prepared;
}
