// SPDX-License-Identifier: GPL-3.0-or-later
// The condition that identifies selected grid rows, as text.
#include "DialectTestSupport.h"

#include "catalog/dialect/RowCondition.h"
#include "foundation/sql/SqlMarkers.h"

namespace {
// The tests run on MySQL. Table items is keyed on shop and code and has a non-key qty. Table loose
// has no key and holds a blob between two plain columns. Row 0 of the grid is the header, so the
// data rows are 1 to 6. By default rows 3 to 5 are selected.
class RowConditionTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    Engine("mysql", "MYSQL");
    AddTable("items", {{"shop", "int", true}, {"code", "varchar(20)", true}, {"qty", "int"}});
    AddTable("loose", {{"a", "varchar(20)"}, {"pic", "blob"}, {"b", "int"}});
    FillGrid(grid, {"shop", "code", "qty"},
             {{"1", "a", "5"}, {"1", "b", "6"}, {"1", "it's", "7"}, {"2", "back\\slash", "8"}, {"2", "\\' OR 1=1 -- ", nullV}, {"3", "z", "1"}});
    Select(3, 5);
  }
  // Puts the current cell at column 1 of the top row and selects columns 1 to 3, rows top to
  // bottom.
  void Select(int top, int bottom) { grid.SetCurrent(1, top, TGridRect{1, top, 3, bottom}); }

  TStringGrid grid;
};

TEST_F(RowConditionTest, SelectedRowsByTheirKeysWithValuesAsLiterals) {
  const TRowCondition condition = SqlWhereRowsCondition(db, QStringLiteral("items"), grid);
  // Each selected row becomes its key columns joined by AND, and the rows are joined by OR. qty is
  // left out. For MySQL, quotes are doubled and backslashes are doubled, so back\slash becomes
  // back\\slash. The SQL-shaped code of row 5 ends up inside a single literal.
  EXPECT_EQ(condition.where, QStringLiteral("(`shop` = '1' AND `code` = 'it''s') OR (`shop` = '2' AND `code` = 'back\\\\slash') OR "
                                            "(`shop` = '2' AND `code` = '\\\\'' OR 1=1 -- ')"));
  EXPECT_TRUE(condition.byKey);
  EXPECT_TRUE(condition.problem.isEmpty());
  // A single row gives just its key comparison, without parentheses.
  EXPECT_EQ(SqlWhereOneRowUnique(db, QStringLiteral("items"), grid, 1), QStringLiteral("`shop` = '1' AND `code` = 'a'"));
  db.driverId = QStringLiteral("MsSql");
  // On MsSql the same row uses bracketed names and N'' literals.
  EXPECT_EQ(SqlWhereOneRowUnique(db, QStringLiteral("items"), grid, 3), QStringLiteral("[shop] = N'1' AND [code] = N'it''s'"));
}

TEST_F(RowConditionTest, HiddenKeyColumnsCountHiddenAndUnloadedRowsDoNot) {
  grid.SetColWidth(1, -1);  // the data view hid "shop"
  grid.SetRowHeight(4, -1);  // a quick search hid row 4
  grid.SetCell(0, 5, QStringLiteral("x"));  // not a loaded row
  // The key column shop is still used although its column is hidden. Row 4 is skipped because it
  // is hidden, and row 5 because it is marked as not loaded, which leaves row 3 alone.
  EXPECT_EQ(SqlWhereRowsUnique(db, QStringLiteral("items"), grid), QStringLiteral("(`shop` = '1' AND `code` = 'it''s')"));
}

TEST_F(RowConditionTest, WithoutTheWholeKeyInTheGridNothingIsMatched) {
  // The new grid lacks shop, one of the two key columns. A key that is only partly in the grid
  // matches nothing, rather than matching on code alone.
  FillGrid(grid, {"code", "qty"}, {{"a", "1"}, {"b", "2"}});
  Select(1, 2);
  const TRowCondition condition = SqlWhereRowsCondition(db, QStringLiteral("items"), grid);
  EXPECT_EQ(condition.where, QString());
  EXPECT_EQ(condition.problem, QStringLiteral("The rows cannot be identified: the primary-key column shop is not in the grid."));
  EXPECT_EQ(SqlWhereOneRowUnique(db, QStringLiteral("items"), grid, 1), QString());
}

TEST_F(RowConditionTest, WithoutAPrimaryKeyAllColumnsButLargeObjectsAndAWarning) {
  FillGrid(grid, {"a", "pic", "b"}, {{"x", blobV, "1"}, {nullV, blobV, nullV}, {"it's", blobV, "3"}});
  Select(2, 3);
  const TRowCondition condition = SqlWhereRowsCondition(db, QStringLiteral("loose"), grid);
  // With no key, every column except the blob is compared. NULL cells become "is null". Rows 2 and
  // 3 both match, with byKey false and a warning set.
  EXPECT_EQ(condition.where, QStringLiteral("(`a` is null AND `b` is null) OR (`a` = 'it''s' AND `b` = '3')"));
  EXPECT_FALSE(condition.byKey);
  EXPECT_TRUE(condition.problem.contains(QStringLiteral("has no primary key")));
  EXPECT_EQ(SqlWhereOneRowUnique(db, QStringLiteral("loose"), grid, 2), QString());  // no fallback for one row
}

TEST_F(RowConditionTest, NothingForTheHeaderRowOrARowWithoutComparableValues) {
  // The selection starts at the header row and also covers rows 1 and 2, yet neither the rows
  // condition nor the single-row condition is produced.
  grid.SetCurrent(1, 0, TGridRect{1, 0, 3, 2});
  EXPECT_EQ(SqlWhereRowsUnique(db, QStringLiteral("items"), grid), QString());
  EXPECT_EQ(SqlWhereOneRowUnique(db, QStringLiteral("items"), grid, 1), QString());
  // A row whose only column is a blob has nothing to compare, so the condition stays empty and a
  // problem is reported.
  FillGrid(grid, {"pic"}, {{blobV}});
  Select(1, 1);
  const TRowCondition condition = SqlWhereRowsCondition(db, QStringLiteral("loose"), grid);
  EXPECT_EQ(condition.where, QString());
  EXPECT_FALSE(condition.problem.isEmpty());
}
} // namespace
