// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/TableSizeBar.h"

#include <gtest/gtest.h>

namespace {
// The bar width is size / largest × (cell width − 4), rounded down. Worked example: 1000 / 2000 ×
// 41 = 20.5, which becomes 20.
TEST(TableSizeBarTest, TheLargestTableFillsTheCellLessFourPixels) {
  EXPECT_EQ(TableSizeBarWidth(2000, 2000, 45), 41);
  EXPECT_EQ(TableSizeBarWidth(1000, 2000, 45), 20);  // rounded down
  EXPECT_EQ(TableSizeBarWidth(0, 2000, 45), 0);
}

// A largest size of zero gives no bar, without dividing. A cell 4 pixels wide or less leaves no
// room for a bar.
TEST(TableSizeBarTest, NoBarWhenEveryTableIsEmptyOrTheCellTooNarrow) {
  EXPECT_EQ(TableSizeBarWidth(0, 0, 45), 0);
  EXPECT_EQ(TableSizeBarWidth(500, 0, 45), 0);
  EXPECT_EQ(TableSizeBarWidth(500, 500, 4), 0);
  EXPECT_EQ(TableSizeBarWidth(500, 500, 0), 0);
}
} // namespace
