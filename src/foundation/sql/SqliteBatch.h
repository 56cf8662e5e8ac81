// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a batch on SQLite through the engine's own interface: the batch is split with
// SQLite's own statement parser, every statement runs in order, and the batch's result is
// that of its last statement.
#include "foundation/sql/ISqlRunner.h"

#include <QSqlDatabase>

struct sqlite3;

// The engine handle behind a Qt SQLite connection; nullptr when there is none.
sqlite3* SqliteHandle(const QSqlDatabase& db);

// Throws ESqlError with SQLite's message when a statement fails; the statements before it
// stay executed. A text that holds a NUL character is refused whole (ESqlError).
// With `singleReadOnly`, the text must be one statement that SQLite reads as read-only, with
// nothing but blanks, ";" and comments after it; otherwise nothing runs (ESqlError).
TBatchOutcome RunSqliteBatch(sqlite3* db, const QString& text, const TSqlParams& params, TSqlResult& result,
                             bool singleReadOnly = false);
// The same for a batch of bytes, which SQLite gets as they are (a script file's own bytes).
TBatchOutcome RunSqliteBatch(sqlite3* db, const QByteArray& bytes, const TSqlParams& params, TSqlResult& result,
                             bool singleReadOnly = false);
