// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/FkPairGrid.h"

#include "foundation/grid/TStringGrid.h"

#include <gtest/gtest.h>

namespace {
// Short names for the two grid columns: the referencing column and the referenced column.
constexpr int C = kPairColumnCol;
constexpr int R = kPairRefCol;

TEST(FkPairGridTest, FillingTheLastRowAddsOneAndTrailingEmptyRowsAreDropped) {
  TStringGrid grid;
  // Row 0 holds the two table names, and row 1 starts as the first, empty pair.
  ResetPairGrid(grid, QStringLiteral("orders"), QStringLiteral("customers"));
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(C, 0), QStringLiteral("orders"));
  EXPECT_EQ(grid.Cell(R, 0), QStringLiteral("customers"));
  ChoosePairCell(grid, C, 1, QStringLiteral("customer_id"));
  EXPECT_EQ(grid.RowCount(), 2);  // one cell is not a pair yet
  EXPECT_EQ(PairsOf(grid).problem, QStringLiteral("Row 1 needs a column and a referenced column."));
  // Only when both cells of the last row are filled is a new empty row added: 3 rows, then 4 after
  // row 2.
  ChoosePairCell(grid, R, 1, QStringLiteral("id"));
  EXPECT_EQ(grid.RowCount(), 3);
  ChoosePairCell(grid, C, 2, QStringLiteral("shop"));
  ChoosePairCell(grid, R, 2, QStringLiteral("shop_id"));
  EXPECT_EQ(grid.RowCount(), 4);
  ChoosePairCell(grid, C, 2, QString());  // the empty choice empties the cell
  ChoosePairCell(grid, R, 2, QString());
  // After row 2 was emptied, the trailing empty rows go, leaving the header and row 1.
  DropTrailingEmptyPairs(grid);
  EXPECT_EQ(grid.RowCount(), 2);
  const TPairRows rows = PairsOf(grid);
  EXPECT_TRUE(rows.problem.isEmpty());
  ASSERT_EQ(rows.pairs.size(), 1);
  EXPECT_EQ(rows.pairs.first().column, QStringLiteral("customer_id"));
  EXPECT_EQ(rows.pairs.first().refColumn, QStringLiteral("id"));

  // Changing the referenced table clears the referenced-column cells, since they named columns of
  // the old table. The referencing column stays.
  SetPairGridRefTable(grid, QStringLiteral("shops"));
  EXPECT_EQ(grid.Cell(R, 0), QStringLiteral("shops"));
  EXPECT_EQ(grid.Cell(R, 1), QString());
  EXPECT_EQ(grid.Cell(C, 1), QStringLiteral("customer_id"));
}

TEST(FkPairGridTest, AnEmptyGridHasNoPair) {
  TStringGrid grid;
  ResetPairGrid(grid, QStringLiteral("orders"), QString());
  DropTrailingEmptyPairs(grid);
  EXPECT_EQ(grid.RowCount(), 2);  // row 1 always stays
  EXPECT_TRUE(PairsOf(grid).pairs.isEmpty());
  // No pair at all is reported as a problem, not passed as a valid empty list.
  EXPECT_FALSE(PairsOf(grid).problem.isEmpty());
}
} // namespace
