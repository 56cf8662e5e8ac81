// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMain.h"

#include "ai/ChatCodeRun.h"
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
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/DemoShopWindow.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {
// Fixture for live MariaDB tests of the main window: the live connection setup, plus scripted
// dialogs and message boxes, whose shown list the tests check is empty.
class TMainMariaDbTest : public TLiveConnectionTest {
protected:
  // The base class sets up the live connection first; the scripted seams are then put into
  // Platform.
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    Platform().setDialogs(std::make_unique<TScriptedDialogs>());
    auto b = std::make_unique<TScriptedMessageBoxes>();
    // The raw pointer is taken before ownership moves into Platform.
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
  }
  // The fresh database registered in `main` as "Server shop" and selected.
  static TDb* OpenServerShop(TMain& main, const TMariaDbTestServer& server, const TFreshMariaDb& fresh) {
    // Builds the connection record from the server and the fresh database's name, then hands it to
    // the shared helper.
    return ::OpenServerShop(main, MariaDbRecord(server, fresh.name));
  }
  TScriptedMessageBoxes* boxes = nullptr;
};

TEST_F(TMainMariaDbTest, SelectingAServerDatabaseListsItsTablesAndATableLoadsEveryPage) {
  // Provides `server`, which every later step uses.
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  // customers is created and filled before orders because the foreign key in orders refers to it;
  // the view and trigger come after the tables they use.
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
  TDb* db = OpenServerShop(main, server, fresh);
  EXPECT_EQ(main.GetSelectedDb(), db);
  ASSERT_FALSE(main.MainPages()->isHidden());
  const TStringGrid& tables = main.TablesPage()->Grid();
  QStringList names;
  // Row 0 is the header, so the names are read from row 1 on, in column 1.
  for (int r = 1; r < tables.RowCount(); ++r) names << tables.Cell(1, r);
  // The view is listed along with the tables, and the list is in name order.
  EXPECT_EQ(names, QStringList({QStringLiteral("big_orders"), QStringLiteral("customers"), QStringLiteral("orders")}));
  // Three counts the view as well as the two tables.
  EXPECT_EQ(main.Status()->Panel(0), QStringLiteral("3 tables / views"));

  main.SelectTable(QStringLiteral("customers"));
  // The table's comment appears in parentheses after its name, followed by two blanks before the
  // dash.
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Server shop - customers (People who buy)  - ") + BaseTitle());
  TTablePages* pages = main.TablesPage()->Pages();
  EXPECT_EQ(pages->ColumnsGrid().Cell(1, 2), QStringLiteral("name"));
  // The grid of keys that point at customers holds the constraint from orders, with its name in
  // column 5 of row 1.
  EXPECT_EQ(pages->FkToGrid().Cell(5, 1), QStringLiteral("fk_orders_customer"));  // the key that points here
  // In the page title, the first number counts the table's own keys and the second the keys that
  // point at it: customers has none of its own and one from orders.
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->ForeignKeysPage())), QStringLiteral("Foreign keys (0/1)"));

  // The filter keeps orders 1 and 2, the two rows with customer_id 1.
  main.SelectTable(QStringLiteral("orders"), QStringLiteral("SELECT * FROM orders WHERE customer_id = 1"));
  EXPECT_EQ(pages->IndexesGrid().Cell(1, 2), QStringLiteral("ix_customer"));
  // The header row plus two data rows.
  EXPECT_EQ(main.DataPage()->DataGrid().RowCount(), 3);  // the header and the two rows of the filter
  EXPECT_TRUE(pages->PageVisible(pages->DataPage()));
  // The triggers come with the routine list, loaded when their page is first shown.
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->TriggersPage())), QStringLiteral("Triggers (?)"));
  // Showing the page is what loads the triggers.
  pages->setCurrentWidget(pages->TriggersPage());
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->TriggersPage())), QStringLiteral("Triggers (1)"));
  EXPECT_EQ(pages->TriggersGrid().Cell(1, 1), QStringLiteral("trg_orders"));
  // A ping on the live connection succeeds.
  EXPECT_TRUE(main.KeepAlive().Ping());
  EXPECT_EQ(boxes->shown.size(), 0);
}
TEST_F(TMainMariaDbTest, TheFunctionsPageListsFiltersAndShowsTheRoutinesOnceItIsOpened) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  for (const char* statement :
       {"CREATE TABLE customers (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40))",
        "CREATE PROCEDURE p_add_customer(IN n VARCHAR(40)) INSERT INTO customers (name) VALUES (n)",
        "CREATE FUNCTION f_double(x INT) RETURNS INT DETERMINISTIC RETURN x * 2"})
    RunOrFail(*fresh.record, QString::fromLatin1(statement));

  TMain main;
  TDb* db = OpenServerShop(main, server, fresh);
  QTabWidget* pages = main.MainPages();
  TFunctionsPage* page = main.FunctionsPage();
  // The Functions tab is visible for a server database.
  ASSERT_TRUE(pages->isTabVisible(pages->indexOf(page)));
  EXPECT_EQ(pages->tabText(pages->indexOf(page)), QStringLiteral("Functions"));
  // The routine list is not read until the page is shown.
  EXPECT_FALSE(db->functions);  // not before the page is shown
  EXPECT_EQ(main.GetSelectedFunction(), nullptr);

  pages->setCurrentWidget(page);
  const TStringGrid& grid = page->Grid();
  // The header row plus the function and the procedure, in name order.
  ASSERT_EQ(grid.RowCount(), 3);
  // Column 0 is blank, then the name, then the kind.
  EXPECT_EQ(grid.Row(1), QStringList({QString(), QStringLiteral("f_double"), QStringLiteral("FUNCTION")}));
  EXPECT_EQ(grid.Row(2), QStringList({QString(), QStringLiteral("p_add_customer"), QStringLiteral("PROCEDURE")}));
  EXPECT_EQ(main.Status()->Panel(0), QStringLiteral("2 functions / procedures"));
  // The first routine is selected: its definition, trimmed, and the title.
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  EXPECT_TRUE(page->EditorShown());
  const QString function = page->Editor()->text();
  EXPECT_TRUE(function.startsWith(QStringLiteral("CREATE"))) << function.toStdString();
  // Ending exactly with the body shows that trailing text after the definition was trimmed.
  EXPECT_TRUE(function.endsWith(QStringLiteral("RETURN x * 2"))) << function.toStdString();
  EXPECT_FALSE(page->Editor()->isReadOnly());  // edited and saved with "Save"
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Server shop - f_double - ") + BaseTitle());

  // The search hides what does not match; blanks around a text that finds nothing go.
  page->SearchBox()->setText(QStringLiteral(" ADD "));
  // With its blanks the text matches no name, so they are dropped; "ADD" alone then matches
  // p_add_customer regardless of case.
  EXPECT_EQ(page->SearchBox()->text(), QStringLiteral("ADD"));
  EXPECT_FALSE(grid.RowVisible(1));
  EXPECT_TRUE(grid.RowVisible(2));
  EXPECT_EQ(main.srchFncFound, 1);
  EXPECT_EQ(main.Status()->Panel(1), QStringLiteral("1 results"));
  // f_double was selected, and its row is now hidden, so there is no selection.
  EXPECT_EQ(main.GetSelectedFunction(), nullptr);  // a hidden row is no selection

  // Column 1 of row 2, the p_add_customer row.
  page->Grid().SetCurrent(1, 2);
  ASSERT_NE(main.GetSelectedFunction(), nullptr);
  EXPECT_EQ(main.GetSelectedFunction()->Name, QStringLiteral("p_add_customer"));
  EXPECT_TRUE(page->Editor()->text().contains(QStringLiteral("INSERT INTO customers")));
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Server shop - p_add_customer - ") + BaseTitle());

  // A routine changed on the server shows with "Reload".
  RunOrFail(*fresh.record, QStringLiteral("DROP PROCEDURE p_add_customer"));
  RunOrFail(*fresh.record,
            QStringLiteral("CREATE PROCEDURE p_add_customer(IN n VARCHAR(40)) INSERT INTO customers (name) VALUES (UPPER(n))"));
  // Emptying the cached definition makes the Reload button fetch it from the server again.
  main.GetSelectedFunction()->SetDefinition(QString());  // fetched again on use
  page->ReloadButton()->click();
  EXPECT_TRUE(page->Editor()->text().contains(QStringLiteral("UPPER(n)")));

  // Going back to the tables page shows the table texts again; the title has no routine.
  pages->setCurrentWidget(main.TablesPage());
  // Back on the tables page, the status bar counts the one table again.
  EXPECT_EQ(main.Status()->Panel(0), QStringLiteral("1 tables / views"));
  EXPECT_FALSE(main.windowTitle().contains(QStringLiteral("p_add_customer")));

  // Switching from the open "Functions" page to an SQLite connection hides the page.
  pages->setCurrentWidget(page);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto sqlite = SqliteRecord(dir.filePath(QStringLiteral("local.db")));
  RunOrFail(*sqlite, QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY)"));
  sqlite->name = QStringLiteral("Local");
  TDb* local = main.ConnectionList().AddConnection(std::move(sqlite));
  main.DatabasesGridClick();
  ASSERT_EQ(main.GetSelectedDb(), local);
  // An SQLite connection has no Functions page: the tab is hidden, and the tables page becomes the
  // current one.
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(page)));
  EXPECT_EQ(pages->currentWidget(), main.TablesPage());
  EXPECT_FALSE(local->functions);
  EXPECT_EQ(main.GetSelectedFunction(), nullptr);
  EXPECT_EQ(main.Status()->Panel(0), QStringLiteral("1 tables / views"));
  // The SQLite connection's only table, notes, is the one selected.
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Local - notes - ") + BaseTitle());
  EXPECT_EQ(boxes->shown.size(), 0);
}
TEST_F(TMainMariaDbTest, RunOfChatCodeLoadsOneQueryAndOpensAnythingElseInAQueryTab) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  RunOrFail(*fresh.record, QStringLiteral("CREATE TABLE orders (id INT PRIMARY KEY, note VARCHAR(20))"));
  RunOrFail(*fresh.record, QStringLiteral("INSERT INTO orders VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
  TMain main;
  TDb* db = OpenServerShop(main, server, fresh);
  // The window has registered the Run step for the assistant's code.
  ASSERT_TRUE(ChatRunAvailable());

  // A single plain SELECT selects its table and filters the data view by its condition.
  RunChatCode(QStringLiteral("select * from `orders` where id=2"), db);
  EXPECT_EQ(main.TablesPage()->CurrentName(), QStringLiteral("orders"));
  const TStringGrid& grid = main.DataPage()->DataGrid();
  ASSERT_EQ(grid.Cell(1, 0), QStringLiteral("id"));
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("2"));
  // Column 0 of row 2 is not ".", so the filter left only one data row.
  EXPECT_NE(grid.Cell(0, 2), QStringLiteral("."));

  const QString batch = QStringLiteral("select * from orders where id=1; delete from orders");
  // A batch is opened in a query tab, not run, so all three rows are still there afterwards.
  RunChatCode(batch, db);
  QStringList texts;
  for (int number : main.QueryTabs()->Numbers())
    if (IQueryTabPage* tab = main.QueryTabs()->Tab(number)) texts << tab->EditorText();
  EXPECT_TRUE(texts.contains(batch));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM orders")), QStringLiteral("3"));
  EXPECT_EQ(boxes->shown.size(), 0);
}
} // namespace
