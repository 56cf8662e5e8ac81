// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SelectionStatus.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
class SelectionStatusTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fixed locale keeps the number text the same on every machine. TearDown puts back the C
    // locale for later tests.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    grid.SetSize(3, 5);
    grid.SetCell(1, 0, QStringLiteral("id"));
    grid.SetCell(2, 0, QStringLiteral("amount"));
    // The amount column holds 1, 2, an empty text and, for nullptr, the NULL marker; the ids are 1
    // to 4.
    const char* amounts[] = {"1", "2", "", nullptr};
    for (int r = 1; r <= 4; ++r) {
      grid.SetCell(1, r, QString::number(r));
      grid.SetCell(2, r, amounts[r - 1] != nullptr ? QString::fromUtf8(amounts[r - 1]) : nullV);
    }
    auto id = std::make_unique<TColumn>();
    id->name = QStringLiteral("id");
    id->columnType = QStringLiteral("int(11)");
    columns.push_back(std::move(id));
    auto amount = std::make_unique<TColumn>();
    amount->name = QStringLiteral("amount");
    amount->Description = QStringLiteral("money");
    amount->columnType = QStringLiteral("decimal(10,2)");
    columns.push_back(std::move(amount));
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  TStringGrid grid;
  TColumnList columns;
};

TEST_F(SelectionStatusTest, SumAverageAndCountOfSelectedValues) {
  grid.SetCurrent(1, 1, TGridRect{1, 1, 2, 4});  // 1..4 and 1, 2, empty, NULL
  // The four ids and the amounts 1 and 2 are counted; empty and NULL are skipped. That gives count
  // 6, sum 1+2+3+4+1+2 = 13, and average 13 / 6 = 2.1667, shown as 2.167.
  EXPECT_EQ(SelectionStatusText(grid, &columns), QStringLiteral("Averrage: 2.167   Count: 6   Sum: 13  "));
}

TEST_F(SelectionStatusTest, OneValueDescribesTheColumn) {
  grid.SetCurrent(2, 3, TGridRect{2, 3, 2, 4});  // empty and NULL: nothing counted
  // When nothing is counted, the text names the current cell's column: its name, its description
  // in parentheses when set, then its type.
  EXPECT_EQ(SelectionStatusText(grid, &columns), QStringLiteral("Column amount (money) - decimal(10,2)"));
  grid.SetCurrent(1, 2);
  EXPECT_EQ(SelectionStatusText(grid, &columns), QStringLiteral("Column id - int(11)"));
  grid.SetCurrent(0, 2);
  // Column 0 has no catalog column, so the text is empty.
  EXPECT_EQ(SelectionStatusText(grid, &columns), QString());
}
}  // namespace
