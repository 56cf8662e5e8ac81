// SPDX-License-Identifier: GPL-3.0-or-later
// A loop of 10,000 one-row statements on the window's thread with the window's wait
// installed, with the breath between statements (the window gets its events every 100 ms of
// the loop) and without it: letting the window breathe must cost the loop next to nothing.
#include "foundation/log/TLog.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "widgets/WidgetsBenchApp.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kPacedStatements = 10000;

void StatementLoop(benchmark::State& state, bool paced) {
  EnsureApplication();
  Log().Stop();
  TDbConnection connection(QStringLiteral("bench_pace"));
  if (!OpenMemorySqlite(connection, state)) return;
  QWidget window;  // something to draw
  window.resize(400, 300);
  window.show();
  TStatementProgress::Install();
  if (!paced) SetCommandBreathHook({});
  TSql runner(connection);
  runner.SetText(QStringLiteral("SELECT 1"));
  for (auto _ : state) {
    for (int i = 0; i < kPacedStatements; ++i) {
      runner.Open();
      benchmark::DoNotOptimize(runner.RecordCount());
    }
    state.PauseTiming();
    QApplication::processEvents();  // the command ends
    state.ResumeTiming();
  }
  SetStatementWaitHook({});
  SetCommandBreathHook({});
  state.SetItemsProcessed(state.iterations() * kPacedStatements);
  runner.Close();
  connection.Close();
  Log().Start();
}
} // namespace

static void BM_StatementLoopWithoutBreath(benchmark::State& state) { StatementLoop(state, false); }
BENCHMARK(BM_StatementLoopWithoutBreath)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_StatementLoopBreathing(benchmark::State& state) { StatementLoop(state, true); }
BENCHMARK(BM_StatementLoopBreathing)->Unit(benchmark::kMillisecond)->Iterations(10);
