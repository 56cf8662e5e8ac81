// SPDX-License-Identifier: GPL-3.0-or-later
// Appending lines one by one to the SQL editor (as a script is built up line by line): the
// time per line must stay flat as the text grows.
#include "query/widgets/TsqlMemo2.h"
#include "widgets/WidgetsBenchApp.h"

#include <benchmark/benchmark.h>

static void BM_EditorAddLines(benchmark::State& state) {
  EnsureApplication();
  const int lines = static_cast<int>(state.range(0));
  TsqlMemo2 editor(nullptr, false);
  for (auto _ : state) {
    editor.Assigne(QString());
    for (int i = 0; i < lines; ++i) editor.Add(QStringLiteral("INSERT INTO t VALUES (%1, 'some text');").arg(i));
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_EditorAddLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
