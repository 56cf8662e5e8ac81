// SPDX-License-Identifier: GPL-3.0-or-later
// 100,000 exported rows into a query tab's editor beside the script query run bare (its
// first column read).
#include "BenchRecords.h"
#include "query/export/ExportTable.h"
#include "query/widgets/TqueryTab.h"
#include "widgets/WidgetsBenchApp.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kTabRows = 100000;

// Builds the file once per process. Each call then returns a new record connected to that file.
std::unique_ptr<TDb> TabBenchDb() {
  EnsureApplication();
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("tab.db"));
  static bool made = false;
  if (!made) {
    // made is set before the build, so the build is attempted once even if it fails.
    made = true;
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    const std::string script =
        "CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kTabRows) +
        ") INSERT INTO big SELECT i, 'name ' || i, i * 1.5 FROM n;";
    sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  auto db = SqliteBenchRecord(QStringLiteral("bench_tab"), file);
  if (!db->dbConnect()) qFatal("cannot open the benchmark database");
  return db;
}

void BM_ExportRowsToQueryTab(benchmark::State& state) {
  const auto db = TabBenchDb();
  const TTable* big = db->GetTableByName(QStringLiteral("big"));
  // Without the table there is nothing to export, so the process ends.
  if (big == nullptr) qFatal("benchmark table missing");
  TqueryTab tab(nullptr, db.get());
  tab.resize(1200, 800);
  tab.show();
  // Every iteration after the first replaces the text the one before left, as a second
  // export into the same tab does.
  for (auto _ : state) {
    // An export failure marks the run as skipped. SetSql still runs with whatever lines the export
    // returned.
    const TExportOutcome out = ExportTable(*db, *big, QString(), {TExportStatements::Insert, false, true});
    if (!out.Ok()) state.SkipWithError("export failed");
    // The exported lines become one text, separated by CRLF, before the tab's editor receives it.
    tab.SetSql(out.lines.join(QStringLiteral("\r\n")));
  }
  state.SetItemsProcessed(state.iterations() * kTabRows);
}
BENCHMARK(BM_ExportRowsToQueryTab)->Unit(benchmark::kMillisecond);

void BM_ExportTabScriptQueryBare(benchmark::State& state) {
  const auto db = TabBenchDb();
  const TTable* big = db->GetTableByName(QStringLiteral("big"));
  if (big == nullptr) qFatal("benchmark table missing");
  // Builds the script once, outside the loop, so only running it is measured.
  const QString script = db->GetScriptInsertTable(*big, QString(), nullptr, true);
  for (auto _ : state) benchmark::DoNotOptimize(ReadFirstColumn(db->CatalogRunner(), script));
  // Each pass is counted as kTabRows rows, matching the export benchmark.
  state.SetItemsProcessed(state.iterations() * kTabRows);
}
BENCHMARK(BM_ExportTabScriptQueryBare)->Unit(benchmark::kMillisecond);
} // namespace
