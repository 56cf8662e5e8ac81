// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sampled statements grouped by their shape (TProcess::sql): the same query run with
// other values counts as one group, with the summed samples and time and the first text
// seen as its example. Rebuilt from the process list on every display.
#include <QHash>
#include <QString>
#include <vector>

class TprocessList;

struct TprocessSql {
  QString id;  // not used
  QString sql;         // the shape
  QString sqlExample;  // the first full statement of the group
  int count = 0;       // the members' samples
  qint64 time = 0;     // the members' times
};

class TprocessSqlList {
public:
  // Empties the groups and builds them from the processes with a statement, in list order.
  void Assign(const TprocessList& processes);
  // Largest first; the order of equal values is not defined.
  void SortByTime();
  void SortByCount();

  int Count() const { return static_cast<int>(items_.size()); }
  const TprocessSql& operator[](int index) const { return items_[static_cast<size_t>(index)]; }

private:
  std::vector<TprocessSql> items_;
};
