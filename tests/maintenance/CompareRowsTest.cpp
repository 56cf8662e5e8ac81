// SPDX-License-Identifier: GPL-3.0-or-later
// The database comparer's rows: tables matched by exact name, one-sided rows appended, the
// size difference, the structure flag from the script lengths, and sorting by number.
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"
#include "maintenance/CompareRows.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// Row 0 is the header, so collection starts at row 1.
QStringList ShownRows(const TStringGrid& grid) {
  QStringList rows;
  for (int row = 1; row < grid.RowCount(); ++row) rows << grid.Row(row).join(QLatin1Char('|'));
  return rows;
}

class CompareRowsTest : public ::testing::Test {
protected:
  // A fixed English locale makes the size texts use a decimal point, as in "1.50 KB"; TearDown
  // returns to the system locale.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(CompareRowsTest, TablesAreMatchedByExactNameAndOneSidedRowsSaySo) {
  TStringGrid grid;
  // The last argument turns the structure columns on.
  StartCompareGrid(grid, QStringLiteral("shop"), QStringLiteral("copy"), true);
  EXPECT_EQ(grid.Row(0), (QStringList{"", "shop", "copy", "Data", "Structure 1", "Structure 2", "Structure"}));
  AddFirstSideTable(grid, QStringLiteral("Orders"), 4096, 120);
  AddFirstSideTable(grid, QStringLiteral("same"), 2048, 50);
  AddFirstSideTable(grid, QStringLiteral("gone"), 1024, 30);
  // The name-to-row map is taken after the first side, so second-side tables are matched by exact
  // name: "orders" misses "Orders" and is appended with "not found" on the first side.
  const QHash<QString, int> rows = CompareRowsByName(grid);
  AddSecondSideTable(grid, rows, QStringLiteral("orders"), 1024, 120);
  AddSecondSideTable(grid, rows, QStringLiteral("same"), 2048, 50);
  // "Orders" pairs with row 1: 1024 − 4096 = −3072 bytes shows as "-3.00 KB", and script lengths
  // 120 and 121 set "difference"; for "same" both cells stay blank.
  AddSecondSideTable(grid, rows, QStringLiteral("Orders"), 1024, 121);
  EXPECT_EQ(ShownRows(grid), (QStringList{"Orders|4096|1024|-3.00 KB|120|121|difference",
                                          "same|2048|2048||50|50|", "gone|1024|not found||30||",
                                          "orders|not found|1024||||"}));
  EXPECT_EQ(grid.FixedRows(), 1);
  // The Structure 1 column still holds its value in the row but is hidden.
  EXPECT_EQ(grid.ColWidth(kCmpStructureCol), 100);
  EXPECT_FALSE(grid.ColVisible(kCmpStructure1Col));
  // Starting again clears the grid back to its header; without structure the Structure column is
  // hidden.
  StartCompareGrid(grid, QStringLiteral("shop"), QStringLiteral("copy"), false);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_FALSE(grid.ColVisible(kCmpStructureCol));
}

TEST_F(CompareRowsTest, SizeDifferenceAndSizeTexts) {
  // The difference is second minus first: 612 − 100 = +512 B, 1024 − 2048 = −1024 = "-1.00 KB",
  // equal sizes give an empty text, and a non-numeric side gives "error".
  EXPECT_EQ(SizeDifferenceText(QStringLiteral("100"), QStringLiteral("612")), QStringLiteral("+512 B"));
  EXPECT_EQ(SizeDifferenceText(QStringLiteral("2048"), QStringLiteral("1024")), QStringLiteral("-1.00 KB"));
  EXPECT_EQ(SizeDifferenceText(QStringLiteral("7"), QStringLiteral("7")), QString());
  EXPECT_EQ(SizeDifferenceText(QStringLiteral("not found"), QStringLiteral("7")), QStringLiteral("error"));
  EXPECT_EQ(SizeCellText(QStringLiteral("1536")), QStringLiteral("1.50 KB"));
  EXPECT_EQ(SizeCellText(QStringLiteral("not found")), QStringLiteral("not found"));
}

TEST_F(CompareRowsTest, SizesSortAsNumbersWithTheNameSecondAndCopyTakesFourColumns) {
  TStringGrid grid;
  StartCompareGrid(grid, QStringLiteral("a"), QStringLiteral("b"), false);
  // No script length is passed, because the structure columns are off for this grid.
  AddFirstSideTable(grid, QStringLiteral("t1000"), 1000, std::nullopt);
  AddFirstSideTable(grid, QStringLiteral("y900"), 900, std::nullopt);
  AddFirstSideTable(grid, QStringLiteral("x900"), 900, std::nullopt);
  // Sizes sort as numbers, so 900 comes before 1000, and rows with equal size fall back to the
  // name, putting x900 before y900.
  SortCompareGrid(grid, kCmpSize1Col);
  EXPECT_EQ(grid.Cell(kCmpNameCol, 1), QStringLiteral("x900"));
  EXPECT_EQ(grid.Cell(kCmpNameCol, 2), QStringLiteral("y900"));
  EXPECT_EQ(grid.Cell(kCmpNameCol, 3), QStringLiteral("t1000"));
  SortCompareGrid(grid, kCmpNameCol);
  EXPECT_EQ(grid.Cell(kCmpNameCol, 1), QStringLiteral("t1000"));
  // The copied text has tab-separated cells and CRLF between rows with none after the last, and
  // holds only the four columns shown without structure.
  EXPECT_EQ(PoleAsString(grid), QStringLiteral("\ta\tb\tData\r\nt1000\t1000\tnot found\t\r\n"
                                                "x900\t900\tnot found\t\r\ny900\t900\tnot found\t"));
}
} // namespace
