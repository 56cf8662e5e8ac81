// SPDX-License-Identifier: GPL-3.0-or-later
// The column search over a SQLite database of 2,000 tables (SQLite's catalog reads a table's
// columns and indexes per table): the search through the catalog and its stoppable object
// loop beside a bare loop of the same two per-table statements, rows read and thrown away.
#include "BenchSupport.h"

#include "catalog/KeyCatalogSql.h"
#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/TableCatalogSql.h"
#include "catalog/selection/ObjectSearch.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/thread/TObjectLoop.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {
constexpr int kTables = 2000;

// Tables t0 … t1999 of five columns and one index each; only the last has "needle".
QString SearchFile() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (dir) return dir->filePath(QStringLiteral("search.db"));
  dir = std::make_unique<QTemporaryDir>();
  const QByteArray path = dir->filePath(QStringLiteral("search.db")).toUtf8();
  sqlite3* db = nullptr;
  sqlite3_open(path.constData(), &db);
  std::string script = "BEGIN;";
  for (int i = 0; i < kTables; ++i) {
    const std::string n = std::to_string(i);
    script += "CREATE TABLE t" + n + " (id INTEGER PRIMARY KEY, name TEXT, amount REAL, created TEXT, " +
              (i == kTables - 1 ? "needle" : "other") + " INTEGER);";
    script += "CREATE INDEX ix_t" + n + " ON t" + n + " (name);";
  }
  script += "COMMIT;";
  sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return dir->filePath(QStringLiteral("search.db"));
}

std::unique_ptr<TDb> SearchDb() {
  EnsureBenchApplication();
  auto db = SqliteBenchRecord(QStringLiteral("bench_search"), SearchFile());
  if (!db->dbConnect()) qFatal("cannot open the benchmark database");
  db->GetTables();
  return db;
}

void BM_ColumnSearch2000SqliteTables(benchmark::State& state) {
  const auto db = SearchDb();
  TObjectLoop loop;
  loop.SetBreath([] {});  // the window's breath is not what is measured
  size_t found = 0;
  for (auto _ : state) {
    db->Columns.reset();  // every table is read again, as on a first search
    db->indexes.reset();
    const auto matches = TablesWithColumn(*db, loop, QStringLiteral("NEEDLE"), false);
    found = matches ? matches->size() : 0;
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_ColumnSearch2000SqliteTables)->Unit(benchmark::kMillisecond);

// The same statements as the catalog sends per table, in a bare loop.
void BM_BarePerTableColumnStatements(benchmark::State& state) {
  const auto db = SearchDb();
  ISqlRunner& r = db->CatalogRunner();
  QStringList names;
  for (const auto& table : *db->tables) names << table->Name;
  for (auto _ : state) {
    qsizetype chars = 0;
    for (const QString& name : names) {
      chars += ReadFirstColumn(r, SqliteTableInfoSql(db->fValue(name)));
      chars += ReadFirstColumn(r, SqliteIndexesSql(db->fValue(name)));
    }
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_BarePerTableColumnStatements)->Unit(benchmark::kMillisecond);
} // namespace
