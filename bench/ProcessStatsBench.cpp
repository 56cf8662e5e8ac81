// SPDX-License-Identifier: GPL-3.0-or-later
// Grouping 100,000 sampled statements of 1,000 shapes (TprocessSqlList::Assign) beside the
// one pass it cannot do without: normalising each statement once. The groups are found by
// hash, so grouping should cost little more than the normalising itself.
#include "query/TprocessList.h"
#include "query/TprocessSqlList.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kRecords = 100000;
constexpr int kShapes = 1000;

// Statements of kShapes shapes, each with its own values: table and column names carry the
// shape's number (which the shape loses, so the number goes into a letter as well).
const TprocessList& Samples() {
  static const TprocessList list = [] {
    TprocessList samples;
    for (int i = 0; i < kRecords; ++i) {
      const int shape = i % kShapes;
      const QString letters = QString(QChar(u'a' + shape % 26)) + QChar(u'a' + (shape / 26) % 26) + QChar(u'a' + shape / 676);
      auto process = std::make_unique<TProcess>();
      process->id = QString::number(i);
      process->Time = QString::number(1 + i % 7);
      process->Info = QStringLiteral("SELECT o.id, o.total, c.name FROM orders_%1 o JOIN customers c ON c.id = o.customer_id "
                                     "WHERE o.created > '2024-%2-01' AND o.status = 'paid' AND c.id = %3 ORDER BY o.id LIMIT 50")
                          .arg(letters)
                          .arg(1 + i % 12)
                          .arg(i);
      samples.AddProcess(std::move(process));
    }
    return samples;
  }();
  return list;
}

void BM_NormaliseEachOnce(benchmark::State& state) {
  const TprocessList& samples = Samples();
  for (auto _ : state) {
    qsizetype total = 0;
    for (int i = 0; i < samples.Count(); ++i) total += samples[i].sql().size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_NormaliseEachOnce)->Unit(benchmark::kMillisecond);

void BM_AssignGroups(benchmark::State& state) {
  const TprocessList& samples = Samples();
  TprocessSqlList groups;
  for (auto _ : state) {
    groups.Assign(samples);
    benchmark::DoNotOptimize(groups.Count());
  }
  if (groups.Count() != kShapes) state.SkipWithError("wrong number of groups");
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AssignGroups)->Unit(benchmark::kMillisecond);
}  // namespace
