// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SQLite's table rebuild, for the changes its ALTER TABLE cannot make: adding or dropping
// the primary key, changing a column's type, nullability or default, and dropping a foreign
// key. The table is made anew under a temporary name, its rows copied (an AUTOINCREMENT
// table keeps its sequence), the old table dropped and the new one renamed; its indexes and
// triggers are made again from their stored statements. Virtual keys name the table and its
// columns, which stay, so they hold on.
#include <QString>
#include <QStringList>
#include <optional>

class TDb;

struct TSqliteColumnChange {
  QString column;        // the column that changes
  QString newType;
  bool nullable = true;
  QString defaultCombo;  // the default box's entry (DefaultValue.h)
};

// A foreign key of the table, known by the table it references (compared ignoring case, as
// SQLite does) and its own columns in key order.
struct TSqliteKeyDrop {
  QString refTable;
  QStringList columns;
};

struct TSqliteTableChange {
  std::optional<TSqliteColumnChange> column;
  std::optional<QStringList> primaryKey;  // the new primary key's columns; empty: none
  std::optional<TSqliteKeyDrop> dropKey;  // the key left out of the new table
};

struct TSqliteRebuild {
  QString script;   // the statements, ";" + CR LF after each; the last is PRAGMA foreign_key_check
  QString problem;  // why the table cannot be rebuilt (then no script)
};

// Reads the table from the database (its statement, columns, keys, indexes, triggers) on
// the record's catalog runner. Tables with parts the rebuild would not keep (CHECK,
// COLLATE, UNIQUE or generated columns, WITHOUT ROWID) are refused.
TSqliteRebuild SqliteRebuildScript(TDb& db, const QString& table, const TSqliteTableChange& change);

// Runs a confirmed rebuild script in one transaction (foreign-key enforcement paused when
// the connection has it on, the rename's check of views and triggers off): after the
// statements PRAGMA foreign_key_check must find nothing, else everything is rolled back.
// Empty on success, else the reason; a failing statement rolls back as well. The reason has
// been logged and shown to the user once (a failing statement by the runner itself), so the
// caller shows nothing more.
QString RunSqliteRebuild(TDb& db, const QString& script);
