// SPDX-License-Identifier: GPL-3.0-or-later
// The speed test's RUN n x beside a bare loop of the same Open on the same connection, with
// the window's wait installed and the activity log shown: the window's between-run breath and
// the block bookkeeping must cost little (a 1,000-row SELECT at most 1.3x on SQLite and
// MariaDB, SELECT 1 at most 2x on MariaDB). SLEEP(0.02) on MariaDB shows the wait waking as
// the statement ends (at most 1.05x).
#include "foundation/log/widgets/TLogView.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "query/widgets/TquerySpeedTest.h"
#include "widgets/WidgetsBenchApp.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
const QString kThousandRowsSql = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) SELECT x FROM n");

bool OpenLive(bool mariaDb, benchmark::State& state) {
  dbConnection.Close();
  TConnectionSettings s;
  if (mariaDb) {
    s.qtDriver = QStringLiteral("QMARIADB");
    s.hostName = qEnvironmentVariable("KESTREL_TEST_MARIADB_HOST");
    s.port = qEnvironmentVariableIntValue("KESTREL_TEST_MARIADB_PORT");
    s.userName = qEnvironmentVariable("KESTREL_TEST_MARIADB_USER");
    s.password = qEnvironmentVariable("KESTREL_TEST_MARIADB_PASSWORD");
    if (s.hostName.isEmpty() || s.port <= 0) {
      state.SkipWithError("no MariaDB server configured (KESTREL_TEST_MARIADB_*)");
      return false;
    }
  } else {
    s.qtDriver = QStringLiteral("QSQLITE");
    s.databaseName = QStringLiteral(":memory:");
  }
  QString error;
  if (dbConnection.Open(s, &error)) return true;
  state.SkipWithError(error.toUtf8().constData());
  return false;
}

// `runs` runs of `statement` per iteration: through the speed test window, or as a bare loop.
void SpeedTest(benchmark::State& state, bool mariaDb, const QString& statement, int runs, bool window) {
  EnsureApplication();
  if (!OpenLive(mariaDb, state)) return;
  TLogView log;
  log.resize(600, 200);
  log.show();
  TquerySpeedTest speedTest;
  speedTest.show();
  TStatementProgress::Install();
  for (auto _ : state) {
    if (window) {
      speedTest.Prepare(statement, runs);
      speedTest.Button5Click();
    } else {
      for (int i = 0; i < runs; ++i) {
        sql.Params().ClearAll();
        sql.SetText(statement);
        sql.Open();
        sql.Close();
      }
    }
    state.PauseTiming();
    QApplication::processEvents();  // the command ends
    state.ResumeTiming();
  }
  SetStatementWaitHook({});
  SetCommandBreathHook({});
  state.SetItemsProcessed(state.iterations() * runs);
  dbConnection.Close();
}
} // namespace

BENCHMARK_CAPTURE(SpeedTest, SqliteRowsBare, false, kThousandRowsSql, 1000, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SpeedTest, SqliteRowsRun1000x, false, kThousandRowsSql, 1000, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SpeedTest, SqliteSelect1Bare, false, QStringLiteral("SELECT 1"), 1000, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SpeedTest, SqliteSelect1Run1000x, false, QStringLiteral("SELECT 1"), 1000, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SpeedTest, MariaDbRowsBare, true, kThousandRowsSql, 1000, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SpeedTest, MariaDbRowsRun1000x, true, kThousandRowsSql, 1000, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SpeedTest, MariaDbSelect1Bare, true, QStringLiteral("SELECT 1"), 1000, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SpeedTest, MariaDbSelect1Run1000x, true, QStringLiteral("SELECT 1"), 1000, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SpeedTest, MariaDbSleepBare, true, QStringLiteral("SELECT SLEEP(0.02)"), 100, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(SpeedTest, MariaDbSleepRun100x, true, QStringLiteral("SELECT SLEEP(0.02)"), 100, true)->Unit(benchmark::kMillisecond)->Iterations(2);
