// SPDX-License-Identifier: GPL-3.0-or-later
// Running a script file: 100,000 one-line batches separated by "GO" lines, run through
// TDb::ExecuteFile on SQLite, beside the same batches run one by one straight through the
// runner; and splitting scripts of growing size, which stays linear.
#include "BenchSupport.h"
#include "catalog/TDb.h"
#include "foundation/sql/SqlScript.h"
#include "foundation/sql/TSql.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kBatches = 100000;

QByteArray Script(int batches) {
  QByteArray script;
  script.reserve(static_cast<qsizetype>(batches) * 32);
  for (int i = 0; i < batches; ++i) script += "INSERT INTO t VALUES (" + QByteArray::number(i) + ")\nGO\n";
  return script;
}

// A SQLite database in memory with the table the script fills.
class TBenchDb {
public:
  TBenchDb() : connection_(QStringLiteral("bench_scriptfile")), runner_(connection_) {
    EnsureBenchApplication();
    TConnectionSettings s;
    s.qtDriver = QStringLiteral("QSQLITE");
    s.databaseName = QStringLiteral(":memory:");
    ok_ = connection_.Open(s, &error_);
    if (!ok_) return;
    runner_.SetText(QStringLiteral("CREATE TABLE t (id INTEGER)"));
    runner_.ExecSQL();
    record_.driverId = QStringLiteral("SQLite");
    record_.catalogRunner = &runner_;
  }
  ~TBenchDb() {
    runner_.Close();
    connection_.Close();
  }
  TBenchDb(const TBenchDb&) = delete;
  TBenchDb& operator=(const TBenchDb&) = delete;

  bool Ok(benchmark::State& state) const {
    if (!ok_) state.SkipWithError(error_.toUtf8().constData());
    return ok_;
  }
  void Empty() {
    runner_.SetText(QStringLiteral("DELETE FROM t"));
    runner_.ExecSQL();
  }
  TSql& Runner() { return runner_; }
  TDb& Record() { return record_; }

private:
  TDbConnection connection_;
  TSql runner_;
  TDb record_;
  bool ok_ = false;
  QString error_;
};

void BM_ExecuteFile(benchmark::State& state) {
  TBenchDb db;
  if (!db.Ok(state)) return;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("script.sql"));
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly) || f.write(Script(kBatches)) < 0) {
    state.SkipWithError("cannot write the script");
    return;
  }
  f.close();
  for (auto _ : state) {
    state.PauseTiming();
    db.Empty();
    state.ResumeTiming();
    benchmark::DoNotOptimize(db.Record().ExecuteFile(file));
  }
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_ExecuteFile)->Unit(benchmark::kMillisecond);

// The same statements, one batch each, straight through the runner.
void BM_SameBatchesThroughTheRunner(benchmark::State& state) {
  TBenchDb db;
  if (!db.Ok(state)) return;
  QStringList batches;
  for (int i = 0; i < kBatches; ++i) batches << QStringLiteral("INSERT INTO t VALUES (%1)").arg(i);
  for (auto _ : state) {
    state.PauseTiming();
    db.Empty();
    state.ResumeTiming();
    for (const QString& batch : batches) {
      db.Runner().SetText(batch);
      db.Runner().Execute();
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_SameBatchesThroughTheRunner)->Unit(benchmark::kMillisecond);

// Splitting alone, at growing sizes: the time per batch stays the same.
void BM_SplitScriptFile(benchmark::State& state) {
  const QByteArray script = Script(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SplitSqlScriptBytes(script));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitScriptFile)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
} // namespace
