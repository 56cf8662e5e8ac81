// SPDX-License-Identifier: GPL-3.0-or-later
// Re-filtering the tables grid of a connection with 20,000 tables. The target: one filter
// run costs at most three times a bare loop that upper-cases each name and compares it with
// the search text (BM_SchemaFilterBareLoop).
#include "catalog/TDb.h"
#include "catalog/selection/TableFilter.h"
#include "foundation/grid/TStringGrid.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kTables = 20000;

QString TableName(int i) { return QStringLiteral("customer_orders_%1").arg(i); }

void FillDb(TDb& db) {
  db.driverId = QStringLiteral("mysql");
  db.tables = std::make_unique<TTableList>();
  for (int i = 0; i < kTables; ++i)
    db.tables->push_back(std::make_unique<TTable>(i % 10 == 0 ? 2 : 1, QString(), i, i, QString(), TableName(i)));
}
} // namespace

static void BM_SchemaFilterTables(benchmark::State& state) {
  TDb db;
  FillDb(db);
  TStringGrid grid(3, kTables + 1);
  grid.SetFixedRows(1);
  for (int r = 1; r <= kTables; ++r) grid.SetCell(1, r, db.tables->at(static_cast<size_t>(r - 1))->Name);
  TTableFilter filter;
  filter.text = QStringLiteral("Orders_19");
  for (auto _ : state) benchmark::DoNotOptimize(FilterTableRows(grid, db, filter));
  state.SetItemsProcessed(state.iterations() * kTables);
}
BENCHMARK(BM_SchemaFilterTables)->Unit(benchmark::kMillisecond);

static void BM_SchemaFilterBareLoop(benchmark::State& state) {
  QStringList names;
  for (int i = 0; i < kTables; ++i) names << TableName(i);
  const QString text = QStringLiteral("Orders_19").toUpper();
  for (auto _ : state) {
    int found = 0;
    for (const QString& name : names)
      if (name.toUpper().contains(text)) ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kTables);
}
BENCHMARK(BM_SchemaFilterBareLoop)->Unit(benchmark::kMillisecond);
