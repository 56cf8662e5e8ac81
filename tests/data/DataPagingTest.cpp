// SPDX-License-Identifier: GPL-3.0-or-later
// The paging clause and the row counter, and a whole load on MS SQL as statement text.
#include "data/DataPaging.h"

#include "catalog/dialect/DialectTestSupport.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"

#include <gtest/gtest.h>

namespace {
TEST(RowLabelTextTest, GroupsDigitsAndMarksUncountedViews) {
  EXPECT_EQ(RowLabelText(5000, 5000, true), QStringLiteral("5 000 / 5 000"));
  EXPECT_EQ(RowLabelText(2500, 1234567, true), QStringLiteral("2 500 / 1 234 567"));
  EXPECT_EQ(RowLabelText(0, 0, true), QStringLiteral("0 / 0"));
  EXPECT_EQ(RowLabelText(1000, 1000, false), QStringLiteral("1 000 / ???"));
}

// The fixture uses an MS SQL engine with v added as objType 2 without a key, and t with id as its
// key. The responder answers any count(*) statement with the count field and every other statement
// with pageRows rows. Tests change these two fields to shape what each load receives.
class MsSqlDataViewTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    Engine("MsSql", "MSSQL");
    AddTable("v", {{"id", "int"}, {"name", "nvarchar"}}).objType = 2;
    AddTable("t", {{"id", "int", true}, {"name", "nvarchar"}});
    runner.responder = [this](const QString& statement) {
      if (statement.startsWith(QStringLiteral("SELECT count(*)"))) return TCannedReply::Table({"c"}, {{QString::number(count)}});
      QList<QStringList> rows;
      for (int i = 0; i < pageRows; ++i) rows.append({QString::number(i + 1), QStringLiteral("n")});
      return TCannedReply::Table({"id", "name"}, rows);
    };
  }
  // Returns the statements run since the last call and clears the list, so a test can drop those
  // issued by SetTable.
  QStringList Statements() {
    QStringList list = runner.statements;
    runner.statements.clear();
    return list;
  }
  int count = 5000;
  int pageRows = 1000;
  TStringGrid grid;
};

TEST_F(MsSqlDataViewTest, ViewWithAStoredOrderingGetsOffsetOnlyWithOrderBy) {
  // With a stored ordering the view is paged with OFFSET and FETCH, which SQL Server accepts only
  // after an ORDER BY. No count statement is run for it.
  db.GetTableByName(QStringLiteral("v"))->setDefaultOrderBy(QStringLiteral("ORDER BY [name] ASC"));
  count = 1000;  // the view is counted within its first page: its rows are the count
  TData data(grid);
  data.SetTable(&db, db.GetTableByName(QStringLiteral("v")));
  Statements();
  data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  EXPECT_EQ(Statements(), (QStringList{
                              "SELECT * FROM [v]  ORDER BY [name] ASC OFFSET 0 ROWS FETCH NEXT 1000 ROWS ONLY",
                          }));
  EXPECT_EQ(data.RowsText(), QStringLiteral("1 000 / ???"));
  // 1000 rows plus the header gives 1001 grid rows, with no auto-load row after them.
  EXPECT_EQ(grid.RowCount(), 1001);
}

TEST_F(MsSqlDataViewTest, ViewWithoutOrderingPagesWithTop) {
  TData data(grid);
  data.SetTable(&db, db.GetTableByName(QStringLiteral("v")));
  Statements();
  data.AssigneDataToGrid(QStringLiteral("SELECT * FROM [v] WHERE [id] > 5"), QString(), std::nullopt, QString());
  // Without an ordering the view is paged with TOP. The count reports 5000, so row 1001 holds the
  // "x" auto-load marker.
  ASSERT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
  data.LoadNextPage(1001);
  // The filtered statement is counted first, then the whole view. The second page is fetched as
  // the first 2000 rows except the first 1000.
  EXPECT_EQ(Statements(), (QStringList{
                              "select top 1000  * FROM [v] WHERE [id] > 5",
                              "SELECT count(*) FROM (SELECT * FROM [v] WHERE [id] > 5) as t",
                              "SELECT count(*) FROM [v]",
                              "select top 2000  * FROM [v] WHERE [id] > 5 except select top 1000  * FROM [v] WHERE [id] > 5",
                          }));
}

TEST_F(MsSqlDataViewTest, TablePagesByItsKeyAndPullsTheRestAtOnce) {
  TData data(grid);
  data.SetTable(&db, db.GetTableByName(QStringLiteral("t")));
  Statements();
  // The table is ordered by its key descending and counted once, after the first page.
  data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  EXPECT_EQ(data.RowsText(), QStringLiteral("5 000 / 5 000"));
  pageRows = 4000;
  // LoadAllPages asks for all 4000 remaining rows in one statement at OFFSET 1000. The responder
  // now returns 4000 rows, so the grid holds the header plus 5000 rows.
  data.LoadAllPages();
  EXPECT_EQ(Statements(), (QStringList{
                              "SELECT * FROM [t]  ORDER BY [id] DESC  OFFSET 0 ROWS FETCH NEXT 1000 ROWS ONLY",
                              "SELECT count(*) FROM (SELECT * FROM [t] ) as t",
                              "SELECT * FROM [t]  ORDER BY [id] DESC  OFFSET 1000 ROWS FETCH NEXT 4000 ROWS ONLY",
                          }));
  EXPECT_EQ(grid.RowCount(), 5001);
  // All 5000 counted rows are in the grid, so no further page is needed.
  EXPECT_FALSE(data.NeedsNextPage(5000));
}
}  // namespace

namespace {
TEST_F(MsSqlDataViewTest, AShortPageEndsTheResultWithoutAnAutoLoadRow) {
  TData data(grid);
  data.SetTable(&db, db.GetTableByName(QStringLiteral("t")));
  pageRows = 10;  // the count said 5000, but the rows went away meanwhile
  data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  // A 10-row page is shorter than the 1000 asked for, so it ends the result even though the count
  // said 5000. That leaves 10 rows plus the header, with the last row marked "." and no "x" row.
  EXPECT_EQ(grid.RowCount(), 11);
  EXPECT_EQ(grid.Cell(0, 10), QStringLiteral("."));
  EXPECT_FALSE(data.NeedsNextPage(10));
  pageRows = 1000;
  data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  ASSERT_TRUE(data.NeedsNextPage(1001));
  pageRows = 0;
  data.LoadNextPage(1001);
  // An empty next page removes the auto-load row and adds nothing, leaving the header plus 1000
  // rows.
  EXPECT_EQ(grid.RowCount(), 1001);
  EXPECT_FALSE(data.NeedsNextPage(1000));
}
}  // namespace
