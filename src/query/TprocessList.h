// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sampled processes, in the order first seen; samples of one process collapse into one
// record (found by its id through a hash, so a long sampling run stays fast).
#include "query/TProcess.h"

#include <QHash>
#include <memory>
#include <vector>

class TprocessList {
public:
  // A record with the process's id counts one more sample and keeps the longer time (the
  // new record is dropped; a record without a statement takes the new one's statement,
  // command and state); otherwise the process is appended.
  void AddProcess(std::unique_ptr<TProcess> process);
  // Largest count first; the order of equal counts is not defined.
  void SortByCount();
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  const TProcess& operator[](int index) const { return *items_[static_cast<size_t>(index)]; }

private:
  std::vector<std::unique_ptr<TProcess>> items_;
  QHash<QString, TProcess*> byId_;
};
