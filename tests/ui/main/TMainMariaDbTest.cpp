#include "ui/main/TMain.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/KeepAlive.h"
#include "catalog/selection/MainTitle.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QTabWidget>

namespace {
class TMainMariaDbTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    Platform().setDialogs(std::make_unique<TScriptedDialogs>());
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
  }
  TScriptedMessageBoxes* boxes = nullptr;
};

TEST_F(TMainMariaDbTest, SelectingAServerDatabaseListsItsTablesAndATableLoadsEveryPage) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  for (const char* statement :
       {"CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(40)) COMMENT 'People who buy'",
        ("CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT, KEY ix_customer (customer_id), "
         "CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customers (id))"),
        "CREATE VIEW big_orders AS SELECT id FROM orders WHERE id > 1",
        "INSERT INTO customers VALUES (1, 'Ann'), (2, 'Bob')",
        "INSERT INTO orders VALUES (1, 1), (2, 1), (3, 2)",
        "CREATE TRIGGER trg_orders BEFORE INSERT ON orders FOR EACH ROW SET NEW.customer_id = NEW.customer_id"})
    RunOrFail(*fresh.record, QString::fromLatin1(statement));

  TMain main;
  auto record = MariaDbRecord(server, fresh.name);
  record->name = QStringLiteral("Server shop");
  TDb* db = main.ConnectionList().AddConnection(std::move(record));
  main.DatabasesGridClick();
  EXPECT_EQ(main.GetSelectedDb(), db);
  ASSERT_FALSE(main.MainPages()->isHidden());
  const TStringGrid& tables = main.TablesPage()->Grid();
  QStringList names;
  for (int r = 1; r < tables.RowCount(); ++r) names << tables.Cell(1, r);
  EXPECT_EQ(names, QStringList({QStringLiteral("big_orders"), QStringLiteral("customers"), QStringLiteral("orders")}));
  EXPECT_EQ(main.Status()->Panel(0), QStringLiteral("3 tables / views"));

  main.SelectTable(QStringLiteral("customers"));
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Server shop - customers (People who buy)  - ") + BaseTitle());
  TTablePages* pages = main.TablesPage()->Pages();
  EXPECT_EQ(pages->ColumnsGrid().Cell(1, 2), QStringLiteral("name"));
  EXPECT_EQ(pages->FkToGrid().Cell(5, 1), QStringLiteral("fk_orders_customer"));  // the key that points here
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->ForeignKeysPage())), QStringLiteral("Foreign keys (0/1)"));

  main.SelectTable(QStringLiteral("orders"), QStringLiteral("SELECT * FROM orders WHERE customer_id = 1"));
  EXPECT_EQ(pages->IndexesGrid().Cell(1, 2), QStringLiteral("ix_customer"));
  EXPECT_EQ(main.DataPage()->DataGrid().RowCount(), 3);  // the header and the two rows of the filter
  EXPECT_TRUE(pages->PageVisible(pages->DataPage()));
  // The triggers come with the routine list, loaded when their page is first shown.
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->TriggersPage())), QStringLiteral("Triggers (?)"));
  pages->setCurrentWidget(pages->TriggersPage());
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->TriggersPage())), QStringLiteral("Triggers (1)"));
  EXPECT_EQ(pages->TriggersGrid().Cell(1, 1), QStringLiteral("trg_orders"));
  EXPECT_TRUE(main.KeepAlive().Ping());
  EXPECT_EQ(boxes->shown.size(), 0);
}
} // namespace
