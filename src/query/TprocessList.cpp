// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TprocessList.h"

#include "foundation/text/Numbers.h"

#include <algorithm>

void TprocessList::AddProcess(std::unique_ptr<TProcess> process) {
  if (!process) return;
  if (TProcess* known = byId_.value(process->id, nullptr)) {
    ++known->count;
    known->Time = Stg(std::max(known->TimeValue(), process->TimeValue()));
    // A connection first seen idle keeps the first statement it is seen running, so that
    // the connections of a pool do not stay without a statement for good.
    if (known->Info.isEmpty() && !process->Info.isEmpty()) {
      known->Info = process->Info;
      known->Command = process->Command;
      known->State = process->State;
    }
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
