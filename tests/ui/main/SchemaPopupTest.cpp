// SPDX-License-Identifier: GPL-3.0-or-later
// The schema grids' popup menus on the SQLite demo shop: the items that show, the commands
// the browser runs itself, and the list copies.
#include "ui/main/DemoShopWindow.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "query/widgets/TSelect.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
class SchemaPopupTest : public TDemoShopWindowTest {
protected:
  // The captions of the items a menu shows, submenu items after their submenu's caption.
  static QStringList ShownItems(const QMenu* menu) {
    // Hidden actions are skipped, and with them a hidden submenu's whole content; each visible
    // item of a visible submenu is listed as "Submenu > Item", so a nested item reads "A > B > C",
    // and a visible submenu with no visible items adds nothing.
    QStringList captions;
    for (const QAction* action : menu->actions()) {
      if (!action->isVisible()) continue;
      if (action->menu()) {
        for (const QString& inner : ShownItems(action->menu())) captions << action->text() + QStringLiteral(" > ") + inner;
      } else {
        captions << action->text();
      }
    }
    return captions;
  }
  // Reads the editor of the tab whose number comes last in Numbers().
  QString LastTabText() const { return main->QueryTabs()->Tab(main->QueryTabs()->Numbers().last())->EditorText(); }
};

TEST_F(SchemaPopupTest, OnlyTheCommandsThatWorkShowUntilTheOthersAreHandedOver) {
  // `order_totals` is a view, so the table items read "Rename view" and "Drop view".
  main->SelectTable(QStringLiteral("order_totals"));
  ASSERT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::Tables));
  const QMenu* tables = main->SchemaPopup(TSchemaMenu::Tables);
  EXPECT_EQ(tables->objectName(), QStringLiteral("pmTables"));
  // The view has no auto-increment column: the two plain export items.
  const QStringList builtIn = {QStringLiteral("\"Create view\" script > Show query"),
                               QStringLiteral("\"Create view\" script > Copy query to clipboard"),
                               QStringLiteral("Export data as > Insert into"), QStringLiteral("Export data as > Update"),
                               QStringLiteral("Search dependencies"), QStringLiteral("Open view in new window")};
  // Only the joined item of the "Select" script submenu is visible.
  const QString select = QStringLiteral("\"Select\" script > \"Select\" joined script");
  // The schema editing commands are handed over by the window itself.
  EXPECT_EQ(ShownItems(tables), QStringList({QStringLiteral("Create table"), QStringLiteral("Rename view"), QStringLiteral("Drop view"), select}) + builtIn);
  // With the rename hook cleared, the next PrepareSchemaPopup hides "Rename view" on the same menu
  // object.
  main->SetSchemaCommandHook(TSchemaItem::RenameObject, nullptr);
  ASSERT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::Tables));
  EXPECT_EQ(ShownItems(tables), QStringList({QStringLiteral("Create table"), QStringLiteral("Drop view"), select}) + builtIn);
  // Any non-null hook, even one that does nothing, shows the item again, at index 1 right after
  // "Create table".
  main->SetSchemaCommandHook(TSchemaItem::RenameObject, [] {});
  ASSERT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::Tables));
  EXPECT_EQ(ShownItems(tables).at(1), QStringLiteral("Rename view"));

  // The indexes and key menus have their commands; an item whose command is taken away
  // hides again.
  main->SelectTable(QStringLiteral("orders"));
  ASSERT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::Indexes));
  EXPECT_EQ(ShownItems(main->SchemaPopup(TSchemaMenu::Indexes)), QStringList({QStringLiteral("Add index"), QStringLiteral("Drop index"), QStringLiteral("Variability of columns")}));
  EXPECT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::FkFrom));
  ASSERT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::FkTo));
  EXPECT_EQ(ShownItems(main->SchemaPopup(TSchemaMenu::FkTo)),
            QStringList({QStringLiteral("Show join in Data"), QStringLiteral("Constraint - swap tables")}));
  // Clearing the swap hook hides its item on the next PrepareSchemaPopup.
  main->SetSchemaCommandHook(TSchemaItem::SwapTables, nullptr);
  ASSERT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::FkTo));
  EXPECT_EQ(ShownItems(main->SchemaPopup(TSchemaMenu::FkTo)), QStringList{QStringLiteral("Show join in Data")});
  // With neither key item left to show, PrepareSchemaPopup returns false.
  main->SetSchemaCommandHook(TSchemaItem::ShowJoin, nullptr);
  EXPECT_FALSE(main->PrepareSchemaPopup(TSchemaMenu::FkTo));

  TStringGrid& columns = main->TablesPage()->Pages()->ColumnsGrid();
  // Row 1 of the orders columns grid is `id` and row 2 is `customer_id`; that column's name
  // becomes the caption of the column submenu.
  columns.SetCurrent(1, 2);
  ASSERT_EQ(columns.Cell(1, 2), QStringLiteral("customer_id"));
  ASSERT_TRUE(main->PrepareSchemaPopup(TSchemaMenu::Columns));
  EXPECT_EQ(ShownItems(main->SchemaPopup(TSchemaMenu::Columns)),
            QStringList({QStringLiteral("Column customer_id > Drop column"), QStringLiteral("Column customer_id > Show script for create column"),
                         QStringLiteral("Column customer_id > Finding duplicate values"),
                         QStringLiteral("Column customer_id > Display all values in a GROUP BY"), QStringLiteral("Add primary key"),
                         QStringLiteral("Delete primary key"), QStringLiteral("Add column"), QStringLiteral("Copy columns"),
                         QStringLiteral("Export columns")}));
}

// RunSchemaItem runs each command directly, with no menu shown.
TEST_F(SchemaPopupTest, TheBrowsersOwnCommandsRun) {
  main->SelectTable(QStringLiteral("orders"));
  main->RunSchemaItem(TSchemaItem::CopyColumns);
  // CopyColumns puts the backquoted column names, separated by commas, on the clipboard in grid
  // order.
  EXPECT_EQ(clipboard->text(), QStringLiteral("`id`, `customer_id`, `order_date`, `status`, `note`"));
  main->RunSchemaItem(TSchemaItem::CreateScriptCopy);
  EXPECT_TRUE(clipboard->text().startsWith(QStringLiteral("CREATE TABLE orders"))) << clipboard->text().toStdString();
  main->RunSchemaItem(TSchemaItem::CreateScriptShow);
  EXPECT_TRUE(LastTabText().startsWith(QStringLiteral("CREATE TABLE orders")));

  // Row 4 of the orders columns grid holds `status`.
  main->TablesPage()->Pages()->ColumnsGrid().SetCurrent(1, 4);  // status
  main->RunSchemaItem(TSchemaItem::ColumnGroupBy);
  // The new tab holds the statement the database builds for that table and column.
  EXPECT_EQ(LastTabText(), db->GetScriptColumnGroupBy(QStringLiteral("orders"), QStringLiteral("status")));
  EXPECT_TRUE(LastTabText().contains(QStringLiteral("`status`")));

  // OpenInNewWindow starts this same executable detached with a single "path=" argument made of
  // the database id, a colon and the table name.
  main->RunSchemaItem(TSchemaItem::OpenInNewWindow);
  ASSERT_EQ(process->calls.size(), 1);
  EXPECT_TRUE(process->calls[0].detached);
  EXPECT_EQ(process->calls[0].program, QCoreApplication::applicationFilePath());
  EXPECT_EQ(process->calls[0].arguments, QStringList({QStringLiteral("path=") + db->id + QStringLiteral(":orders")}));
}

TEST_F(SchemaPopupTest, TheSelectJoinedScriptOpensItsStatementInAQueryTab) {
  main->SelectTable(QStringLiteral("orders"));
  auto* dialogs = dynamic_cast<TScriptedDialogs*>(&Platform().dialogs());
  ASSERT_NE(dialogs, nullptr);
  // The handler ticks the `order_items` join in the builder's table list and presses OK, returning
  // the dialog's result.
  dialogs->handlers.emplace_back([](QObject* dialog) {
    auto* builder = qobject_cast<TSelect*>(dialog);
    const QList<QListWidgetItem*> items = builder->Tables->findItems(QStringLiteral(" -> order_items"), Qt::MatchExactly);
    if (items.size() == 1) items.first()->setCheckState(Qt::Checked);
    builder->OKBtn->click();
    return builder->result();
  });
  main->RunSchemaItem(TSchemaItem::SelectJoinedScript);
  // Only the Select builder is shown during this command.
  EXPECT_EQ(dialogs->dialogsShown, QStringList{QStringLiteral("Select")});
  EXPECT_TRUE(LastTabText().startsWith(QStringLiteral("SELECT\r\n  `o`.`id`, "))) << LastTabText().toStdString();
  // The joined table gets the alias `oI` and joins on its `order_id` against the `id` of `o`.
  EXPECT_TRUE(LastTabText().contains(QStringLiteral("\r\n  JOIN `order_items` as `oI` ON `oI`.`order_id` = `o`.`id` ")));
}

// A double-click on any column of a key row selects the table named in that row's column 1, so
// column 3 of the outgoing keys and column 0 of the incoming keys both navigate.
TEST_F(SchemaPopupTest, ADoubleClickOnAKeyGoesToTheTableInItsTableColumn) {
  main->SelectTable(QStringLiteral("orders"));
  TTablePages* pages = main->TablesPage()->Pages();
  ASSERT_EQ(pages->FkFromGrid().Cell(1, 1), QStringLiteral("customers"));
  emit pages->FkFromGridView()->cellDoubleClicked(3, 1);
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("customers"));
  ASSERT_EQ(pages->FkToGrid().Cell(1, 1), QStringLiteral("orders"));
  emit pages->FkToGridView()->cellDoubleClicked(0, 1);
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("orders"));
}

// Each copied row has tab-separated fields: name, type, description, referenced tables with the
// referencing column, and referencing tables with their column, each row ending in a tab; `orders`
// lists `customers (customer_id)` as master and `order_items (order_id)` as detail.
TEST_F(SchemaPopupTest, TheTableListCopyNamesEachTablesKeys) {
  main->TablesPage()->CopyListButton()->click();
  const QStringList lines = clipboard->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], QStringLiteral("Table\tType\tDescription\tMaster Tables\tDetail Tables"));
  EXPECT_EQ(lines[3], QStringLiteral("customers\ttable\t\t\torders (customer_id)\t"));
  EXPECT_EQ(lines[4], QStringLiteral("order_items\ttable\t\torders (order_id), products (product_id)\t\t"));
  EXPECT_EQ(lines[5], QStringLiteral("orders\ttable\t\tcustomers (customer_id)\torder_items (order_id)\t"));
  EXPECT_EQ(lines[7], QStringLiteral("order_totals\tview\t\t\t\t"));
  // The copy reports itself in exactly one message box.
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Tables has been Copied to Clipboard."));
}
} // namespace
