// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory SQLite database for the targets that use SQLite as their oracle or run
// statements on it: it cannot reach files (no ATTACH, no VACUUM INTO, no pragmas), and a
// statement that runs too long or grows too large is stopped with an error.
#include <QByteArray>
#include <memory>
#include <sqlite3.h>

struct TFuzzSqliteClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using TFuzzSqlite = std::unique_ptr<sqlite3, TFuzzSqliteClose>;

// A fresh database. Statements that come from the input run only on a guarded one, which
// holds the tables t(a, b) and u(c); an unguarded one is empty and runs the target's own
// statements.
enum class TFuzzGuard { On, Off };
TFuzzSqlite FuzzSqliteOpen(TFuzzGuard guard = TFuzzGuard::On);

struct TFuzzStatementClose {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using TFuzzStatement = std::unique_ptr<sqlite3_stmt, TFuzzStatementClose>;

// Prepares the first statement of [begin, end): its result code, the statement (null when
// that stretch holds only blanks and comments) and where the rest begins.
struct TFuzzPrepared {
  int rc = SQLITE_OK;
  TFuzzStatement statement;
  const char* tail = nullptr;
};
TFuzzPrepared FuzzPrepare(sqlite3* db, const char* begin, const char* end);
