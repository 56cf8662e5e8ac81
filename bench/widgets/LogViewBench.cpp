// SPDX-License-Identifier: GPL-3.0-or-later
// Running 10,000 statements through the runner (each one logs its text and a note) with the
// activity log shown in a window beside the same run with the log hidden: the drawing of the
// log must not set the pace of a loop of statements.
#include "foundation/log/TLog.h"
#include "foundation/log/widgets/TLogView.h"
#include "foundation/sql/TSql.h"
#include "widgets/WidgetsBenchApp.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kStatements = 10000;

void RunStatements(benchmark::State& state, bool shown) {
  EnsureApplication();
  TDbConnection connection(QStringLiteral("bench_log"));
  if (!OpenMemorySqlite(connection, state)) return;
  TSql runner(connection);
  runner.SetText(QStringLiteral("SELECT 1"));
  TLogView view(Log());
  view.resize(800, TLog::kOpenPanelHeight);
  for (auto _ : state) {
    Log().Reset();
    Log().AddNote(QStringLiteral("start"));  // the first entry shows the log
    view.setVisible(shown);
    QApplication::processEvents();
    for (int i = 0; i < kStatements; ++i) runner.Open();
    QApplication::processEvents();  // the drawing that waited for the loop
  }
  view.hide();
  state.SetItemsProcessed(state.iterations() * kStatements);
  runner.Close();
  connection.Close();
}
} // namespace

static void BM_StatementsWithTheLogHidden(benchmark::State& state) { RunStatements(state, false); }
BENCHMARK(BM_StatementsWithTheLogHidden)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_StatementsWithTheLogShown(benchmark::State& state) { RunStatements(state, true); }
BENCHMARK(BM_StatementsWithTheLogShown)->Unit(benchmark::kMillisecond)->Iterations(5);
