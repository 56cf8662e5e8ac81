// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the text grid with a few hundred thousand rows.
#include "foundation/grid/TStringGrid.h"

#include <benchmark/benchmark.h>
#include <string>

static void BM_GridFill(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TStringGrid grid;
    grid.BeginUpdate();
    // One row more than the data, since rows are filled from 1 and row 0 stays empty; with the
    // argument 300000 that is 300,001 rows of 10 columns.
    grid.SetSize(10, rows + 1);
    for (int r = 1; r <= rows; ++r) {
      const std::string number = std::to_string(r);
      for (int c = 0; c < 10; ++c) grid.SetCellUtf8(c, r, number);
    }
    grid.EndUpdate();
    benchmark::DoNotOptimize(grid.MemoryBytes());
  }
  // Items are cells, 3,000,000 per iteration at 300000 rows.
  state.SetItemsProcessed(state.iterations() * rows * 10);
}
BENCHMARK(BM_GridFill)->Arg(300000)->Unit(benchmark::kMillisecond);
