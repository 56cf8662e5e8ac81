// SPDX-License-Identifier: GPL-3.0-or-later
// The first page shows before the rows are counted; the count follows from the connection's
// database thread and settles the label and the auto-load row.
#include "DataViewLiveTest.h"

#include "catalog/TTable.h"
#include "support/RowsCounted.h"

#include <QTemporaryDir>

namespace {
// Each test gets a new SQLite file in its own temporary folder, holding the sample tables and
// page_t; the grid comes from TDataViewLiveTest.
class RowCountAfterPageTest : public TDataViewLiveTest {
protected:
  void SetUp() override {
    TDataViewLiveTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
    CreateSampleTables(*db);
    // page_t takes the rows of big with id up to 1000. The tests below show this is exactly one
    // full page: 1 000 rows, all loaded by the first page.
    RunOrFail(*db, QStringLiteral("CREATE TABLE page_t AS SELECT id, name FROM big WHERE id <= 1000"));
    // Drops the connection's table and column lists, which were filled before page_t existed; Load
    // finds its table through GetTableByName.
    db->tables.reset();
    db->Columns.reset();
  }
  // Loads `table` and leaves the count to come.
  std::unique_ptr<TData> Load(const QString& table) {
    auto data = std::make_unique<TData>(grid);
    data->SetTable(db.get(), db->GetTableByName(table));
    // Loads the first page with empty strings and no optional value. The row count is left to come
    // later.
    data->AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
    return data;
  }
  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(RowCountAfterPageTest, TheFirstPageShowsTheRowsLoadedUntilTheCountComes) {
  auto data = Load(QStringLiteral("big"));
  ASSERT_TRUE(data->RowCountPending());
  EXPECT_EQ(data->RowsText(), QStringLiteral("1 000 loaded, counting..."));
  // 1002 rows: the header, the 1 000 loaded rows and the auto-load row at 1001, marked by "x" in
  // column 0. Row 1 holds id 5000, the first row of the page.
  ASSERT_EQ(grid.RowCount(), 1002);
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("5000"));
  EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
  // When the count arrives, the label shows loaded / total and the table's Rows becomes 5000. Only
  // 1 000 of the 5 000 rows are loaded, so the auto-load row stays.
  ASSERT_TRUE(RowsCounted(*data));
  EXPECT_EQ(data->RowsText(), QStringLiteral("5 000 / 5 000"));
  EXPECT_EQ(data->table->Rows, 5000);
  EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
}

TEST_F(RowCountAfterPageTest, ATableOfExactlyOnePageLosesItsAutoLoadRowWhenCounted) {
  auto data = Load(QStringLiteral("page_t"));
  ASSERT_TRUE(data->RowCountPending());
  // With exactly 1 000 rows the first page cannot tell whether more follow, so the auto-load row
  // is shown until the count arrives.
  EXPECT_EQ(grid.Cell(0, 1001), QStringLiteral("x"));
  ASSERT_TRUE(RowsCounted(*data));
  EXPECT_EQ(data->RowsText(), QStringLiteral("1 000 / 1 000"));
  // The count equals the loaded rows, so the auto-load row goes: header plus 1 000 rows makes
  // 1001, and row 1000 asks for no next page.
  EXPECT_EQ(grid.RowCount(), 1001);
  EXPECT_FALSE(data->NeedsNextPage(1000));
}

TEST_F(RowCountAfterPageTest, ACountThatComesAfterAnotherTableWasShownIsDropped) {
  auto data = Load(QStringLiteral("big"));
  ASSERT_TRUE(data->RowCountPending());
  TTable* big = db->GetTableByName(QStringLiteral("big"));
  data->SetTable(db.get(), db->GetTableByName(QStringLiteral("empty_t")));
  data->AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  // Showing another table ends the wait for big's count at once.
  EXPECT_FALSE(data->RowCountPending());
  // The connection ran the first count before this statement; its answer is waiting now.
  RunOrFail(*db, QStringLiteral("SELECT 1"));
  // Gives the event loop time to deliver big's late count, which must leave empty_t's label, rows
  // and grid as they are.
  QTest::qWait(20);
  EXPECT_EQ(data->RowsText(), QStringLiteral("0 / 0"));
  EXPECT_EQ(data->table->Rows, 0);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(big->SelectedRows, 1000);  // what its first page showed; never the dropped count
}

TEST_F(RowCountAfterPageTest, RowsDeletedWhileCountingAreTakenOffTheCount) {
  auto data = Load(QStringLiteral("big"));
  ASSERT_TRUE(data->RowCountPending());
  RunOrFail(*db, QStringLiteral("DELETE FROM big WHERE id = 5000"));  // runs after the count
  // Takes the deleted row off both the loaded rows and the count still to come: 1 000 - 1 = 999
  // now, and 5 000 - 1 = 4 999 once the count arrives.
  data->ChangeRowCount(-1);
  EXPECT_EQ(data->RowsText(), QStringLiteral("999 loaded, counting..."));
  ASSERT_TRUE(RowsCounted(*data));
  EXPECT_EQ(data->RowsText(), QStringLiteral("4 999 / 4 999"));
}

TEST_F(RowCountAfterPageTest, LoadingEveryPageWhileCountingCountsFirst) {
  auto data = Load(QStringLiteral("big"));
  ASSERT_TRUE(data->RowCountPending());
  // Loading every page waits for the count first, so no count is pending afterwards.
  data->LoadAllPages();
  EXPECT_FALSE(data->RowCountPending());
  EXPECT_EQ(data->RowsText(), QStringLiteral("5 000 / 5 000"));
  // Header plus 5 000 rows and no auto-load row. The last row holds id 1, because the rows run
  // down from 5000.
  ASSERT_EQ(grid.RowCount(), 5001);
  EXPECT_EQ(grid.Cell(1, 5000), QStringLiteral("1"));
  EXPECT_FALSE(data->NeedsNextPage(5000));
}

TEST_F(RowCountAfterPageTest, TheNextPageWhileCountingLoadsAPageAndKeepsTheAutoLoadRow) {
  auto data = Load(QStringLiteral("big"));
  ASSERT_TRUE(data->RowCountPending());
  // 1001 is the auto-load row's index; asking for it loads a second page of 1 000 rows.
  data->LoadNextPage(1001);
  // 2002 = header + 2 000 rows + auto-load row. Row 2000 holds 5000 - 1999 = 3001. The count keeps
  // the auto-load row, since only 2 000 of 5 000 rows are loaded.
  ASSERT_EQ(grid.RowCount(), 2002);
  EXPECT_EQ(grid.Cell(1, 2000), QStringLiteral("3001"));
  EXPECT_EQ(grid.Cell(0, 2001), QStringLiteral("x"));
  ASSERT_TRUE(RowsCounted(*data));
  EXPECT_EQ(data->RowsText(), QStringLiteral("5 000 / 5 000"));
  EXPECT_EQ(grid.Cell(0, 2001), QStringLiteral("x"));
}
} // namespace
