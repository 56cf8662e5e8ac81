// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BigSqliteFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <sqlite3.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

namespace {
constexpr int kRows = 1000000;
} // namespace

// A path in KESTREL_BENCH_BIG_DB is returned as is. Otherwise the file is built in a static
// temporary folder, and the QFile::exists check makes later calls reuse it.
QString BigSqliteFile() {
  const QString given = qEnvironmentVariable("KESTREL_BENCH_BIG_DB");
  if (!given.isEmpty()) return given;
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("big.db"));
  if (QFile::exists(file)) return file;
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  const std::string columns =
      " (id INTEGER PRIMARY KEY, qty INTEGER, price INTEGER, name VARCHAR(30), city VARCHAR(20), created DATE,"
      " note VARCHAR(40), ratio DOUBLE, code VARCHAR(10), street VARCHAR(40), flag INTEGER, amount DOUBLE);";
  // Journal and sync are off only for this build. big2 copies big row for row. For example, i = 42
  // gives code 'C000042' and flag 0.
  const std::string script =
      "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
      "CREATE TABLE big" + columns + "CREATE TABLE big2" + columns +
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
      ") INSERT INTO big SELECT i, i % 100, i * 7 % 1000, 'name ' || i, 'city ' || (i % 50), date('2020-01-01', '+' || (i % 1500) || ' days'),"
      " 'a note about row ' || i, i / 3.0, printf('C%06d', i), 'street ' || (i % 977), i % 2, i * 1.25 FROM n;"
      "INSERT INTO big2 SELECT * FROM big;";
  // A failed build ends the process, since every first-rows benchmark depends on this file.
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) qFatal("cannot make the benchmark file");
  sqlite3_close(db);
  return file;
}


// The timer starts before the open, so the milliseconds include opening, preparing, stepping every
// row and closing.
double PageBareMs(const QString& file, const char* sql) {
  sqlite3* db = nullptr;
  QElapsedTimer timer;
  timer.start();
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  size_t bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      // Converting each cell to text before sqlite3_column_bytes makes the byte sum the length of
      // that text.
      sqlite3_column_text(statement, c);
      bytes += static_cast<size_t>(sqlite3_column_bytes(statement, c));
    }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  benchmark::DoNotOptimize(bytes);
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

