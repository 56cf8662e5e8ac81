// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/TableSizeBar.h"

#include <algorithm>

int TableSizeBarWidth(qint64 size, qint64 largest, int cellWidth) {
  // 4 px of the cell always stay unfilled.
  const int room = cellWidth - 4;
  if (largest <= 0 || room <= 0 || size <= 0) return 0;
  // A size above the largest is capped at the full room. For example, size 50, largest 200 and a
  // cell of 104 give 50/200 × 100 = 25 px, truncated toward zero.
  const double width = static_cast<double>(std::min(size, largest)) / static_cast<double>(largest) * room;
  return static_cast<int>(width);
}
