// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TprocessList.h"

#include "foundation/text/Numbers.h"

#include <algorithm>

void TprocessList::AddProcess(std::unique_ptr<TProcess> process) {
  if (!process) return;
  if (TProcess* known = byId_.value(process->id, nullptr)) {
    ++known->count;
    known->Time = Stg(std::max(known->TimeValue(), process->TimeValue()));
    return;
  }
  byId_.insert(process->id, process.get());
  items_.push_back(std::move(process));
}

void TprocessList::SortByCount() {
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) { return a->count > b->count; });
}

void TprocessList::Clear() {
  byId_.clear();
  items_.clear();
}
