// SPDX-License-Identifier: GPL-3.0-or-later
// The memory a query tab needs to show `SELECT * FROM` a 1,000,000-row, 12-column SQLite table
// (texts of mixed lengths, about 104 MB of text): the run goes through TQueryRun as the tab
// runs it. Before each run the grid is emptied, the resident size is read as the baseline and
// the peak resident size (VmHWM) is reset through /proc/self/clear_refs; after the run the
// peak is read again. Counters: text_MB (the result's text), baseline_MB, peak_RSS_MB,
// peak_per_text (peak / text) and growth_per_text ((peak - baseline) / text), from the run
// that grew the most.
#include "BenchSupport.h"

#include "catalog/TDb.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"
#include "query/QueryParams.h"
#include "query/TQueryHistory.h"
#include "query/TQueryRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kRows = 1000000;

void EnsureQueryApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "kestrel_bench";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
  static QTemporaryDir home;  // the query history of the benchmark's connection
  qputenv("KESTREL_HOME", home.path().toUtf8());
  Log().Stop();
}

// Twelve columns: short numbers and codes that fit a grid cell, and longer names, dates,
// notes (a tenth of them NULL), streets and reals that do not.
QString WideTableFile() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (dir) return dir->filePath(QStringLiteral("wide.db"));
  dir = std::make_unique<QTemporaryDir>();
  const QByteArray path = dir->filePath(QStringLiteral("wide.db")).toUtf8();
  sqlite3* db = nullptr;
  sqlite3_open(path.constData(), &db);
  sqlite3_exec(db,
               "CREATE TABLE wide (id INTEGER PRIMARY KEY, qty INTEGER, price INTEGER, name TEXT, city TEXT, "
               "created DATE, note TEXT, ratio REAL, code TEXT, street TEXT, flag INTEGER, amount REAL);"
               "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
               "INSERT INTO wide SELECT x, x % 97, (x * 7919) % 100000, 'name ' || (x % 5000), "
               "CASE x % 4 WHEN 0 THEN 'Bratislava' WHEN 1 THEN 'Praha' WHEN 2 THEN 'Wien' ELSE 'Kosice' END, "
               "date('2020-01-01', '+' || (x % 1500) || ' days'), "
               "CASE WHEN x % 10 = 0 THEN NULL ELSE 'note about the item ' || x END, (x % 1000) / 8.0, 'C' || (x % 977), "
               "'Street ' || (x % 313) || ' number ' || (x % 41), x % 2, x / 3.0 FROM n;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return dir->filePath(QStringLiteral("wide.db"));
}

std::unique_ptr<TDb> WideTableDb() {
  EnsureQueryApp();
  auto db = SqliteBenchRecord(QStringLiteral("bench_memory"), WideTableFile());
  return db;
}

// A "Vm...:" value of /proc/self/status in bytes (0 when it cannot be read).
double ProcStatusBytes(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray prefix = QByteArray(key) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() * 1024.0;
  return 0;
}

// Makes VmHWM the current resident size; false when the kernel does not allow it.
bool ResetPeakResident() {
  QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
  return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
}  // namespace

static void BM_QueryTabSelectAllMemory(benchmark::State& state) {
  auto db = WideTableDb();
  db->dbConnect();
  const QString text = QStringLiteral("select * from wide");
  sql.SetText(text);
  sql.Open();
  const double textBytes = static_cast<double>(sql.Result().TextBytes());
  sql.Close();

  TStringGrid grid;
  TData data(grid);
  TQueryHistory history;
  history.Load(db->id);
  TQueryRun run(data, history);
  TParamRows params;
  bool listVisible = false;
  double baseline = 0;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    grid.SetSize(1, 1);  // the grid as an earlier run leaves it emptied
    grid.Clear();
    const double before = ProcStatusBytes("VmRSS");
    if (!ResetPeakResident()) {
      state.SkipWithError("/proc/self/clear_refs cannot reset the peak resident size");
      return;
    }
    state.ResumeTiming();
    if (run.Run(db.get(), text, params, listVisible) != TQueryRunOutcome::Rows || run.RowCount() != kRows) {
      state.SkipWithError("the query did not show its rows");
      return;
    }
    state.PauseTiming();
    const double after = ProcStatusBytes("VmHWM");
    if (after - before > peak - baseline) {
      baseline = before;
      peak = after;
    }
    state.ResumeTiming();
  }
  state.counters["text_MB"] = textBytes / 1e6;
  state.counters["baseline_MB"] = baseline / 1e6;
  state.counters["peak_RSS_MB"] = peak / 1e6;
  state.counters["grid_MB"] = static_cast<double>(grid.MemoryBytes()) / 1e6;
  state.counters["peak_per_text"] = peak / textBytes;
  state.counters["growth_per_text"] = (peak - baseline) / textBytes;
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QueryTabSelectAllMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
