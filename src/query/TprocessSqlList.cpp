// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TprocessSqlList.h"

#include "query/TprocessList.h"

#include <algorithm>

void TprocessSqlList::Assign(const TprocessList& processes) {
  items_.clear();
  // Maps a shape to its index in items_: unlike pointers, an index stays valid when push_back
  // reallocates the vector.
  QHash<QString, size_t> byShape;
  byShape.reserve(processes.Count() / 4 + 1);
  for (int i = 0; i < processes.Count(); ++i) {
    const TProcess& process = processes[i];
    // Processes without a statement, such as idle connections, join no group.
    if (process.Info.isEmpty()) continue;
    QString shape = process.sql();
    const auto known = byShape.constFind(shape);
    if (known != byShape.cend()) {
      TprocessSql& group = items_[known.value()];
      // For example, "id=1" with count 3 and time 5, then "id=2" with count 2 and time 7, make one
      // group with count 5, time 12 and the first text as its example.
      group.count += process.count;
      group.time += process.TimeValue();
      continue;
    }
    // The index is inserted before the move below, which leaves shape empty.
    byShape.insert(shape, items_.size());
    items_.push_back({QString(), std::move(shape), process.Info, process.count, process.TimeValue()});
  }
}

void TprocessSqlList::SortByTime() {
  // stable_sort keeps the list order among groups with equal times.
  std::stable_sort(items_.begin(), items_.end(), [](const TprocessSql& a, const TprocessSql& b) { return a.time > b.time; });
}

void TprocessSqlList::SortByCount() {
  std::stable_sort(items_.begin(), items_.end(), [](const TprocessSql& a, const TprocessSql& b) { return a.count > b.count; });
}
