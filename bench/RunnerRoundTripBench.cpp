// SPDX-License-Identifier: GPL-3.0-or-later
// Round trips through the runner now that statements run on the connection's own thread:
// 10,000 "select 1" from the caller's thread (handed over and waited for), beside the same
// loop run in place on the database thread (what every call cost before the hand-over).
// The same for a 1,000,000-row fetch on SQLite, to set beside BM_SqliteBareStep.
#include "BenchSupport.h"
#include "foundation/sql/TSql.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kRoundTrips = 10000;

bool OpenSqlite(TDbConnection& connection, QString& error) {
  static QTemporaryDir dir;
  TConnectionSettings s;
  s.qtDriver = QStringLiteral("QSQLITE");
  s.databaseName = dir.filePath(QStringLiteral("roundtrip.db"));
  return connection.Open(s, &error);
}

bool OpenMariaDb(TDbConnection& connection, QString& error) {
  TConnectionSettings s;
  return MariaDbBenchSettings(s, error) && connection.Open(s, &error);
}

using TOpener = bool (*)(TDbConnection&, QString&);

// 10,000 round trips per iteration; `inPlace` runs the loop on the database thread itself.
void RoundTrips(benchmark::State& state, TOpener open, bool inPlace) {
  EnsureBenchApplication();
  TDbConnection connection(QStringLiteral("bench_roundtrip"));
  QString error;
  if (!open(connection, error)) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  TSql runner(connection);
  const auto loop = [&runner] {
    for (int i = 0; i < kRoundTrips; ++i) {
      runner.SetText(QStringLiteral("select 1"));
      runner.Open();
      benchmark::DoNotOptimize(runner.RecordCount());
    }
  };
  for (auto _ : state) {
    if (inPlace)
      connection.Run(QString(), loop);
    else
      loop();
  }
  state.SetItemsProcessed(state.iterations() * kRoundTrips);
  runner.Close();
  connection.Close();
}
} // namespace

static void BM_SqliteRoundTripsHandedOver(benchmark::State& state) { RoundTrips(state, OpenSqlite, false); }
static void BM_SqliteRoundTripsInPlace(benchmark::State& state) { RoundTrips(state, OpenSqlite, true); }
static void BM_MariaDbRoundTripsHandedOver(benchmark::State& state) { RoundTrips(state, OpenMariaDb, false); }
static void BM_MariaDbRoundTripsInPlace(benchmark::State& state) { RoundTrips(state, OpenMariaDb, true); }
BENCHMARK(BM_SqliteRoundTripsInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SqliteRoundTripsHandedOver)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MariaDbRoundTripsInPlace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MariaDbRoundTripsHandedOver)->Unit(benchmark::kMillisecond)->Iterations(3);
