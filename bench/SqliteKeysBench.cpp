// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite database of 2,000 tables with keys between them: loading every table's foreign
// keys for the catalog (one statement) beside reading the table names from sqlite_master
// alone, and the keys of one table once they are loaded (what a click on a table costs).
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {
constexpr int kTables = 2000;

// Table t<i> refers to t<i-1> by one column and to pair<i%10> by two.
QString KeysFile() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (dir) return dir->filePath(QStringLiteral("keys.db"));
  dir = std::make_unique<QTemporaryDir>();
  const QByteArray path = dir->filePath(QStringLiteral("keys.db")).toUtf8();
  sqlite3* db = nullptr;
  sqlite3_open(path.constData(), &db);
  std::string script = "BEGIN;";
  for (int i = 0; i < 10; ++i)
    script += "CREATE TABLE pair" + std::to_string(i) + " (a INTEGER, b INTEGER, PRIMARY KEY (a, b));";
  for (int i = 0; i < kTables; ++i) {
    const std::string n = std::to_string(i);
    script += "CREATE TABLE t" + n + " (id INTEGER PRIMARY KEY, prev INTEGER" +
              (i > 0 ? " REFERENCES t" + std::to_string(i - 1) + " (id)" : std::string()) +
              ", a INTEGER, b INTEGER, FOREIGN KEY (a, b) REFERENCES pair" + std::to_string(i % 10) + ");";
  }
  script += "COMMIT;";
  sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return dir->filePath(QStringLiteral("keys.db"));
}

std::unique_ptr<TDb> KeysDb() {
  EnsureBenchApplication();
  auto db = SqliteBenchRecord(QStringLiteral("bench_keys"), KeysFile());
  if (!db->dbConnect()) qFatal("cannot open the benchmark database");
  return db;
}

void BM_SqliteKeysOfEveryTable(benchmark::State& state) {
  const auto db = KeysDb();
  db->GetTables();
  for (auto _ : state) {
    db->fks.reset();
    benchmark::DoNotOptimize(db->GetFks(QStringLiteral("t0")));
  }
  int keys = 0;
  if (db->fks)
    for (const auto& [table, list] : db->fks->Lists()) keys += static_cast<int>(list.size());
  state.counters["keys"] = keys;
}
BENCHMARK(BM_SqliteKeysOfEveryTable)->Unit(benchmark::kMillisecond);

void BM_SqliteMasterNamesAlone(benchmark::State& state) {
  const auto db = KeysDb();
  ISqlRunner& r = db->CatalogRunner();
  for (auto _ : state) {
    r.SetText(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    r.Open();
    int rows = 0;
    for (r.First(); !r.Eof(); r.Next()) ++rows;
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SqliteMasterNamesAlone)->Unit(benchmark::kMillisecond);

// A click on a table: its outgoing and incoming keys from the loaded catalog.
void BM_SqliteKeysOfOneTableLoaded(benchmark::State& state) {
  const auto db = KeysDb();
  db->GetFks(QStringLiteral("t0"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(db->GetFksFrom(QStringLiteral("t1000")));
    benchmark::DoNotOptimize(db->GetFks(QStringLiteral("t1000")));
  }
}
BENCHMARK(BM_SqliteKeysOfOneTableLoaded)->Unit(benchmark::kMillisecond);
} // namespace
