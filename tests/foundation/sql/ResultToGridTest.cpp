// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/ResultToGrid.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/sql/TSqlResult.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// Rows of a number, a text of 120 bytes or NULL, and a binary large object.
TSqlResult ThreeColumns(int rows) {
  TSqlResult result;
  result.SetColumns({{QStringLiteral("n"), TFieldType::LargeInt},
                     {QStringLiteral("t"), TFieldType::String},
                     {QStringLiteral("b"), TFieldType::Blob}});
  for (int i = 0; i < rows; ++i) {
    result.BeginRow();
    result.AddCell(std::to_string(i));
    // Every seventh row, counting from row 0, holds NULL in column t (rows 0, 7, 14, …), so the
    // first row already tests the NULL case.
    if (i % 7 == 0)
      result.AddNull();
    else
      result.AddCell(std::string(120, 'w') + std::to_string(i));
    // The blob is two bytes and starts with a zero byte, so its length is given explicitly; a
    // string_view built from the bare pointer would stop at that zero and be empty.
    result.AddCell(std::string_view("\0\x02", 2), TSqlResult::Blob);
    result.EndRow();
  }
  return result;
}
}  // namespace

TEST(ResultToGridTest, EveryRowMovesOverAndTheResultLetsItsBlocksGo) {
  TSqlResult result = ThreeColumns(10000);  // several slices and blocks
  // Four columns and two rows: column 0 takes a per-row mark and columns 1 to 3 take the result's
  // three columns, shifted by one.
  TStringGrid grid(4, 2);
  grid.SetCell(1, 0, QStringLiteral("n"));
  MoveResultRowsToGrid(result, grid);
  // One header row plus 10000 data rows: the grid's second starting row becomes the first data row
  // instead of being kept in addition.
  ASSERT_EQ(grid.RowCount(), 10001);
  EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("n"));  // the header row stays
  for (int i = 0; i < 10000; ++i) {
    const int row = i + 1;
    ASSERT_EQ(grid.CellUtf8(0, row), ".") << i;
    ASSERT_EQ(grid.CellUtf8(1, row), std::to_string(i)) << i;
    // A NULL cell shows as the nullVUtf8 marker, not as empty text.
    ASSERT_EQ(grid.CellUtf8(2, row), i % 7 == 0 ? std::string(nullVUtf8) : std::string(120, 'w') + std::to_string(i)) << i;
    ASSERT_EQ(grid.CellUtf8(3, row), blobVUtf8) << i;
  }
  // The 8571 non-NULL text cells alone hold 1,061,854 bytes, more than 1 << 20 (1,048,576), so
  // this passes only if the moved cell data has been released.
  EXPECT_LT(result.MemoryBytes(), size_t{1} << 20);  // only the row index is left
  // The result keeps its row count after giving up its cell data.
  EXPECT_EQ(result.RowCount(), 10000);
}

TEST(ResultToGridTest, AnEmptyResultLeavesTheGridAsItWas) {
  TSqlResult result = ThreeColumns(0);
  TStringGrid grid(4, 2);
  // The mark sits in a data row, so a grid that was cleared or cut back to its header row would
  // lose it.
  grid.SetCell(0, 1, QStringLiteral("+"));
  MoveResultRowsToGrid(result, grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("+"));
}

TEST(ResultToGridTest, OneRowIsWrittenWithItsMarkers) {
  // The result is const: writing one row reads it without moving anything out of it.
  const TSqlResult result = ThreeColumns(8);
  TStringGrid grid(4, 3);
  // Result row 7 goes to grid row 2. Since 7 % 7 == 0, its text column is NULL.
  WriteResultRow(result, 7, grid, 2);
  EXPECT_EQ(grid.Row(2), (QStringList{QStringLiteral("."), QStringLiteral("7"), nullV, blobV}));
  // Only the target row is written; the row before it stays empty and the grid keeps its size.
  EXPECT_EQ(grid.Row(1), (QStringList{QString(), QString(), QString(), QString()}));
}
