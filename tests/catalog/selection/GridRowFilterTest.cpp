// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/GridRowFilter.h"

#include "foundation/grid/TStringGrid.h"

#include <gtest/gtest.h>

namespace {
// An index grid: name, type, columns.
TEST(GridRowFilterTest, TextFilterShowsRowsWhereAnyColumnHoldsItAndSelectsTheFirst) {
  // Row 0 is the fixed header and column 0 stays empty, so columns 1 to 3 hold name, type and
  // column list.
  TStringGrid grid(4, 4);
  grid.SetFixedRows(1);
  grid.SetRowCells(1, {QString(), QStringLiteral("PRIMARY"), QStringLiteral("BTREE"), QStringLiteral("id")});
  grid.SetRowCells(2, {QString(), QStringLiteral("ix_customer"), QStringLiteral("BTREE"), QStringLiteral("customer_id")});
  grid.SetRowCells(3, {QString(), QStringLiteral("ix_date"), QStringLiteral("BTREE"), QStringLiteral("order_date, id")});
  grid.SetCurrent(1, 1);
  // The result is the number of rows left visible; only row 3 holds "date" (ix_date, order_date),
  // so row 1 is hidden and the current row moves to 3, the first shown.
  EXPECT_EQ(FilterRowsByText(grid, {1, 3}, QStringLiteral("date")), 1);
  EXPECT_FALSE(grid.RowVisible(1));
  EXPECT_TRUE(grid.RowVisible(3));
  EXPECT_EQ(grid.CurrentRow(), 3);
  // Letter case is ignored, and with column 3 searched every row matches, the current row going
  // back to row 1.
  EXPECT_EQ(FilterRowsByText(grid, {1, 3}, QStringLiteral("ID")), 3);  // "id" in a column list counts
  EXPECT_EQ(grid.CurrentRow(), 1);
  // Searching names only, none of PRIMARY, ix_customer or ix_date holds "id".
  EXPECT_EQ(FilterRowsByText(grid, {1}, QStringLiteral("ID")), 0);  // names only
  // An empty text shows all three rows.
  EXPECT_EQ(FilterRowsByText(grid, {1}, QString()), 3);
}
} // namespace
