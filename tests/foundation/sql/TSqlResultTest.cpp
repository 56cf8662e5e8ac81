// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TSqlResult.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// Rows of an id and a text of 300 bytes: some 3,400 rows fill a block.
void AddRows(TSqlResult& result, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    result.BeginRow();
    result.AddCell(std::to_string(i));
    if (i % 5 == 0)
      result.AddNull();
    else
      result.AddCell(std::string(300, static_cast<char>('a' + i % 26)));
    result.EndRow();
  }
}

TSqlResult TwoColumns() {
  TSqlResult result;
  result.SetColumns({{QStringLiteral("id"), TFieldType::LargeInt}, {QStringLiteral("t"), TFieldType::String}});
  return result;
}
}  // namespace

TEST(TSqlResultTest, ReleasingCopiedRowsFreesTheirBlocksAndKeepsTheRest) {
  TSqlResult result = TwoColumns();
  AddRows(result, 0, 20000);
  const size_t whole = result.MemoryBytes();
  ASSERT_GT(whole, size_t{5} << 20);

  result.ReleaseRowsBefore(10000);
  EXPECT_LE(result.MemoryBytes(), whole - (size_t{2} << 20));  // at least two blocks went back
  EXPECT_GT(result.MemoryBytes(), size_t{2} << 20);            // the later rows are still held
  EXPECT_EQ(result.RowCount(), 20000);
  EXPECT_TRUE(result.IsNull(9999, 0));  // a released row reads as NULL
  EXPECT_EQ(result.CellUtf8(9999, 0), "");
  for (int row = 10000; row < 20000; ++row) {
    ASSERT_EQ(result.CellUtf8(row, 0), std::to_string(row));
    ASSERT_EQ(result.IsNull(row, 1), row % 5 == 0);
    if (row % 5) {
      ASSERT_EQ(result.CellUtf8(row, 1), std::string(300, static_cast<char>('a' + row % 26)));
    }
  }
  result.ReleaseRowsBefore(5000);  // releasing never takes rows back
  EXPECT_TRUE(result.IsNull(9999, 0));
}

TEST(TSqlResultTest, ReleasingEveryRowFreesEveryBlockAndRowsCanStillBeAdded) {
  TSqlResult result = TwoColumns();
  AddRows(result, 0, 5000);
  result.ReleaseRowsBefore(result.RowCount() + 10);
  EXPECT_LT(result.MemoryBytes(), size_t{1} << 20);
  EXPECT_TRUE(result.IsNull(4999, 0));
  AddRows(result, 5000, 2);
  EXPECT_EQ(result.RowCount(), 5002);
  EXPECT_EQ(result.CellUtf8(5001, 0), "5001");
  EXPECT_EQ(result.CellUtf8(5001, 1), std::string(300, static_cast<char>('a' + 5001 % 26)));
  result.Clear();
  result.SetColumns(TwoColumns().Columns());
  AddRows(result, 0, 1);
  EXPECT_EQ(result.CellUtf8(0, 0), "0");  // a cleared result reads its new rows again
}
