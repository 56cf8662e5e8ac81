// SPDX-License-Identifier: GPL-3.0-or-later
// The query builder window, headless: the checks of both lists, the join choices, the
// statement rebuilt on every change and "Open in new window".
#include "query/widgets/TSelect.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "query/widgets/TsqlMemo2.h"
#include "support/AccessibleNames.h"
#include "support/UnhandledControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class TSelectTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    // Each test gets its own database file inside the temporary directory, so no test sees tables
    // left by another.
    record = SqliteRecord(dir.filePath(QStringLiteral("select.db")));
    RunOrFail(*record, QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
    // The two REFERENCES clauses link orders to customers and order_items to orders; the tests
    // expect the lists to show both links from the point of view of orders.
    RunOrFail(*record, QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES "
                                      "customers (id))"));
    RunOrFail(*record, QStringLiteral("CREATE TABLE order_items (order_id INTEGER REFERENCES orders (id), item TEXT)"));
    // A failed ASSERT here ends SetUp before the window is given a database it cannot use.
    ASSERT_TRUE(record->dbConnect());
    window.Db = record.get();
    // The table must be found and set before AddTables, which fills both lists starting from it;
    // the ASSERT_NE stops the test if the lookup by name fails.
    window.Table = record->GetTableByName(QStringLiteral("orders"));
    ASSERT_NE(window.Table, nullptr);
    window.AddTables();
  }
  // Only the check state is changed here; the window's own reaction to that change is what the
  // tests observe.
  static void Check(QListWidget* list, int row, bool on) {
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  static bool Checked(QListWidget* list, int row) { return list->item(row)->checkState() == Qt::Checked; }

  QTemporaryDir dir;
  std::unique_ptr<TDb> record;
  TSelect window;
};

// Row 0 of each list is orders itself and starts checked. Table row 1 is order_items, which refers
// to orders; field row 2 is customers, which orders refers to.
TEST_F(TSelectTest, ChecksFollowEachOtherAndTheStatementFollowsThem) {
  ASSERT_EQ(window.Tables->count(), 3);
  EXPECT_EQ(window.Tables->item(1)->text(), QStringLiteral(" -> order_items"));
  EXPECT_EQ(window.Fields->item(2)->text(), QStringLiteral(" <- customers"));
  EXPECT_TRUE(Checked(window.Tables, 0));
  EXPECT_TRUE(Checked(window.Fields, 0));
  // One table: no aliases and no join kind to choose.
  EXPECT_TRUE(window.cbUseAlias->isHidden());
  EXPECT_TRUE(window.cbbJoin->isHidden());
  // With only one table, the columns are bare names and the statement ends with the default LIMIT
  // 0, 500.
  EXPECT_EQ(window.SqlQuery->text(), QStringLiteral("SELECT\r\n  `id`, `customer_id`\r\nFROM\r\n  `orders`\r\nLIMIT 0, 500"));

  // A field checks its table.
  Check(window.Fields, 2, true);
  EXPECT_TRUE(Checked(window.Tables, 2));
  EXPECT_FALSE(window.cbUseAlias->isHidden());
  EXPECT_FALSE(window.cbbJoin->isHidden());
  // Two tables bring in the join, with the short aliases `o` and `c` while aliases are on.
  EXPECT_TRUE(window.SqlQuery->text().contains(QStringLiteral("JOIN `customers` as `c` ON `o`.`customer_id` = `c`.`id` ")));

  // The options rebuild the statement.
  window.cbUseAlias->click();
  window.cbLimit->click();
  // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand to reach the
  // window's handler; index 1 selects LEFT JOIN.
  window.cbbJoin->setCurrentIndex(1);
  emit window.cbbJoin->activated(1);
  EXPECT_EQ(window.SqlQuery->text(),
            QStringLiteral("SELECT\r\n  `orders`.`id`, `orders`.`customer_id`\r\n  , `customers`.`id`, `customers`.`name`\r\n"
                           "FROM\r\n  `orders`\r\n  LEFT JOIN `customers` ON `orders`.`customer_id` = `customers`.`id` "));

  // Unchecking a table unchecks its field; the first table stays.
  Check(window.Tables, 2, false);
  EXPECT_FALSE(Checked(window.Fields, 2));
  // Row 0 is the starting table and cannot be unchecked. With customers already gone, one table is
  // left, so the join choice hides again.
  Check(window.Tables, 0, false);
  EXPECT_TRUE(Checked(window.Tables, 0));
  EXPECT_TRUE(window.cbbJoin->isHidden());
}

TEST_F(TSelectTest, OpenInNewWindowHandsOnTheStatementAndCloses) {
  // Checking order_items puts a join into the text, so the handed-on statement is more than a
  // single-table query.
  Check(window.Tables, 1, true);
  QString opened;
  // The callback replaces the real opening of a new window and keeps the text it is given.
  window.openQueryText = [&opened](const QString& text) { opened = text; };
  window.show();
  window.OKBtn->click();
  EXPECT_EQ(opened, window.SqlQuery->text());
  EXPECT_TRUE(opened.contains(QStringLiteral("JOIN `order_items` as `oI` ON `oI`.`order_id` = `o`.`id` ")));
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(window.isVisible());
}

// The checks run with the window shown and a second table checked, so the alias and join controls
// are visible and included.
TEST_F(TSelectTest, EveryControlIsNamedAndDoesSomething) {
  window.show();
  Check(window.Tables, 1, true);
  // Both helpers return the names of offending controls; an empty list means none were found.
  EXPECT_EQ(UnnamedControls(&window), QStringList());
  EXPECT_EQ(UnhandledControls(&window), QStringList());
}
} // namespace
