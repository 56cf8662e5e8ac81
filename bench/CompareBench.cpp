// SPDX-License-Identifier: GPL-3.0-or-later
// The comparers: two long scripts compared line by line, and the table rows of two large
// databases matched by name.
#include "foundation/grid/TStringGrid.h"
#include "maintenance/CompareRows.h"
#include "maintenance/LineCompare.h"
#include "maintenance/LineNavigation.h"

#include <benchmark/benchmark.h>

namespace {
// `count` lines; every 50th line differs between the two sides, every 97th is missing on
// the right.
void ScriptPair(int count, QStringList& left, QStringList& right) {
  for (int i = 0; i < count; ++i) {
    const QString line = QStringLiteral("  `column_%1` varchar(255) NOT NULL DEFAULT '',").arg(i);
    left << line;
    if (i % 97 == 0) continue;
    right << (i % 50 == 0 ? line + QStringLiteral(" -- changed") : line);
  }
}
} // namespace

static void BM_LineComparison(benchmark::State& state) {
  QStringList left;
  QStringList right;
  ScriptPair(static_cast<int>(state.range(0)), left, right);
  for (auto _ : state) {
    TStringGrid grid;
    LoadLineComparison(grid, QStringLiteral("one"), left, right, QStringLiteral("two"));
    int visited = 0;
    for (int row = FirstDifference(grid, true); row > 0; row = NextDifference(grid, row, true)) ++visited;
    benchmark::DoNotOptimize(visited);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineComparison)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

static void BM_CompareTableRows(benchmark::State& state) {
  const int tables = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TStringGrid grid;
    grid.BeginUpdate();
    StartCompareGrid(grid, QStringLiteral("one"), QStringLiteral("two"), true);
    for (int i = 0; i < tables; ++i) AddFirstSideTable(grid, QStringLiteral("table_%1").arg(i), 4096 * i, 200);
    const QHash<QString, int> rows = CompareRowsByName(grid);
    for (int i = tables - 1; i >= 0; --i) AddSecondSideTable(grid, rows, QStringLiteral("table_%1").arg(i), 8192 * i, 201);
    SortCompareGrid(grid, kCmpSize2Col);
    grid.EndUpdate();
    benchmark::DoNotOptimize(grid.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * tables);
}
BENCHMARK(BM_CompareTableRows)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
