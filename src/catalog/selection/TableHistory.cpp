// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/TableHistory.h"

void TTableHistory::Add(const QString& tableName) {
  // Choosing the table already shown adds nothing, so Back never lands on that same name.
  if (!names_.isEmpty() && names_.last() == tableName) return;
  names_.append(tableName);
  while (names_.size() > kMaxEntries) names_.removeFirst();
}

QString TTableHistory::Back() {
  // For example, [a, b, c] drops c and returns b, and [a] drops a and returns empty.
  if (!names_.isEmpty()) names_.removeLast();
  return names_.isEmpty() ? QString() : names_.last();
}
