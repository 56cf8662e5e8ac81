// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting rows as statements on SQLite: 100,000 rows into a file beside the script query
// run bare (its first column read), and 10,000 parents with three children each beside the
// same statements run bare through the runner.
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"
#include "query/export/ExportFile.h"
#include "query/export/ExportTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {
// Rows of the table big; the export benchmarks report items per second in these rows, so three
// iterations count 300,000.
constexpr int kRows = 100000;
// Rows of parent; each gets three child rows ('a', 'b' and 'c'), so child holds 30,000 rows and
// the bare benchmark sends one child statement per parent.
constexpr int kParents = 10000;

// A function-local static, so the folder lives until the process ends and holds both the database
// and the exported big.sql.
QTemporaryDir& ExportBenchDir() {
  static QTemporaryDir dir;
  return dir;
}

QString ExportBenchFile() {
  static bool made = false;
  const QString file = ExportBenchDir().filePath(QStringLiteral("export.db"));
  if (made) return file;
  // The flag is set before building, so every later call, from any benchmark, returns the same
  // path without writing the database again.
  made = true;
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  // One transaction around the whole script, so the 100,000 inserts commit once; the doubled quote
  // in 'O''Brien' is SQL's escape, so row 3 holds the name "name 3 O'Brien" and amount 4.5, giving
  // the export an apostrophe to quote.
  const std::string script =
      "BEGIN;"
      "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, created DATETIME);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
      ") INSERT INTO big SELECT i, 'name ' || i || ' O''Brien', i * 1.5, '2024-01-01 10:00:00' FROM n;"
      "CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT);"
      "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent (id), v TEXT);"
      "CREATE INDEX child_parent ON child (parent_id);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kParents) +
      ") INSERT INTO parent SELECT i, 'parent ' || i FROM n;"
      "INSERT INTO child (parent_id, v) SELECT id, 'a' FROM parent UNION ALL SELECT id, 'b' FROM parent "
      "UNION ALL SELECT id, 'c' FROM parent;"
      "COMMIT;";
  sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return file;
}

std::unique_ptr<TDb> ExportBenchDb() {
  EnsureBenchApplication();
  auto db = SqliteBenchRecord(QStringLiteral("bench_export"), ExportBenchFile());
  // A failed connection stops the whole run through qFatal rather than skipping one benchmark.
  if (!db->dbConnect()) qFatal("cannot open the benchmark database");
  return db;
}

// Looks a table up by name in the connected record and aborts the run when it is absent, so
// callers can keep a reference.
const TTable& BenchTable(TDb& db, const char* name) {
  const TTable* table = db.GetTableByName(QString::fromLatin1(name));
  if (table == nullptr) qFatal("benchmark table missing");
  return *table;
}

void BM_ExportRowsToFile(benchmark::State& state) {
  const auto db = ExportBenchDb();
  const TTable& big = BenchTable(*db, "big");
  const QString file = ExportBenchDir().filePath(QStringLiteral("big.sql"));
  for (auto _ : state) {
    const TExportOutcome out = ExportTable(*db, big, QString(), {TExportStatements::Insert, false, true});
    if (!out.Ok() || !WriteExportFile(file, ExportText(out.lines))) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportRowsToFile)->Unit(benchmark::kMillisecond);

void BM_ExportScriptQueryBare(benchmark::State& state) {
  const auto db = ExportBenchDb();
  // The script query is built once, outside the loop, so only running it and reading its first
  // column is timed.
  const QString script = db->GetScriptInsertTable(BenchTable(*db, "big"), QString(), nullptr, true);
  for (auto _ : state) benchmark::DoNotOptimize(ReadFirstColumn(db->CatalogRunner(), script));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ExportScriptQueryBare)->Unit(benchmark::kMillisecond);

void BM_ExportDependentRows(benchmark::State& state) {
  const auto db = ExportBenchDb();
  const TTable& parent = BenchTable(*db, "parent");
  for (auto _ : state) {
    const TExportOutcome out = ExportTable(*db, parent, QString(), {TExportStatements::Insert, true, false});
    if (!out.Ok()) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(out.lines.size());
  }
}
BENCHMARK(BM_ExportDependentRows)->Unit(benchmark::kMillisecond);

void BM_ExportDependentStatementsBare(benchmark::State& state) {
  const auto db = ExportBenchDb();
  const TTable& parent = BenchTable(*db, "parent");
  const TTable& child = BenchTable(*db, "child");
  const TFkList* keys = db->GetFks(parent.Name);
  // The child statements below pass the first listed key, so an empty list aborts the run.
  if (keys == nullptr || keys->empty()) qFatal("benchmark key missing");
  const QString parents = db->GetScriptInsertTable(parent, QString(), nullptr, false);
  QStringList children;
  // One statement per parent id, 10,000 in all, built before timing; SQLite applies parent_id's
  // integer affinity to the quoted value, so '5' still matches 5.
  for (int id = 1; id <= kParents; ++id)
    children << db->GetScriptInsertTable(child, QStringLiteral(" WHERE `parent_id` = '%1'").arg(id), keys->front().get(), false);
  ISqlRunner& r = db->CatalogRunner();
  for (auto _ : state) {
    qsizetype rows = 0;
    r.SetText(parents);
    r.Open();
    rows += r.RecordCount();
    for (const QString& statement : children) {
      r.SetText(statement);
      r.Open();
      // Counts each child row whose first column holds text, which keeps the reads from being
      // optimized away.
      for (r.First(); !r.Eof(); r.Next()) rows += r.Fields(0).AsString().size() > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ExportDependentStatementsBare)->Unit(benchmark::kMillisecond);
} // namespace
