// SPDX-License-Identifier: GPL-3.0-or-later
// "Options" from the main window's menu, and "Run" of the assistant's code through the
// steps the window registers.
#include "ui/main/TMain.h"

#include "ai/ChatCodeRun.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/demo/DemoDatabase.h"
#include "catalog/dialect/DataSort.h"
#include "data/ColorText.h"
#include "data/TOptColor.h"
#include "foundation/config/AiSettings.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TSql.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/dialogs/Toptions.h"
#include "ui/main/TDataPage.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablesPage.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Fixture for the Options and Run tests: scripted dialogs, the demo shop database, and a shown
// window opened on its orders table.
class TMainOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    // Starts from primary-key-descending sorting; TearDown sets the same value again, so a test
    // that changes the sort does not affect the next one.
    SetDataSort(TDataSort::PrimaryKeyDescending);
    const QString path = QDir(AppDataPath()).filePath(QStringLiteral("shop.db"));
    QString error;
    ASSERT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
    {
      // A first window registers the connection and is destroyed; only its id is kept, and the new
      // window opens the connection by that id.
      TMain earlier;
      id = RegisterDemoConnection(earlier.ConnectionList(), path)->id;
    }
    main = std::make_unique<TMain>();
    main->show();
    // The arguments are the program name and path=<id>:orders, which opens the orders table of the
    // registered connection.
    ASSERT_TRUE(main->FormShow({QStringLiteral("kestrel"), QStringLiteral("path=") + id + QStringLiteral(":orders")}));
  }
  void TearDown() override {
    main.reset();
    SetDataSort(TDataSort::PrimaryKeyDescending);
  }

  // The ids of the data grid's rows, top to bottom.
  QList<qlonglong> Ids() {
    TStringGrid& grid = main->DataPage()->DataGrid();
    int column = -1;
    for (int c = 1; c < grid.ColCount(); ++c)
      if (grid.Cell(c, 0) == QStringLiteral("id")) column = c;
    QList<qlonglong> ids;
    if (column < 0) return ids;
    for (int r = 1; r < grid.RowCount(); ++r)
      if (grid.Cell(0, r) == QStringLiteral(".")) ids << grid.Cell(column, r).toLongLong();
    return ids;
  }
  // The editor texts of the open query tabs.
  QStringList QueryTexts() const {
    QStringList texts;
    for (int number : main->QueryTabs()->Numbers())
      if (IQueryTabPage* tab = main->QueryTabs()->Tab(number)) texts << tab->EditorText();
    return texts;
  }
  qlonglong OrderRows() {
    sql.SetText(QStringLiteral("SELECT count(*) FROM orders"));
    sql.Open();
    // The count is read as a string and then converted to a number.
    const qlonglong rows = sql.Fields(0).AsString().toLongLong();
    sql.Close();
    return rows;
  }

  QString id;
  TScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<TMain> main;
};

TEST_F(TMainOptionsTest, F12OpensOptionsWhoseChoicesTheDataFollows) {
  QAction* options = main->OptionsAction();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->text(), QStringLiteral("Options"));
  EXPECT_EQ(options->shortcut(), QKeySequence(Qt::Key_F12));
  const QList<qlonglong> descending = Ids();
  ASSERT_GT(descending.size(), 2);
  // With the descending sort, the first id is larger than the second.
  EXPECT_GT(descending[0], descending[1]);

  // Chooses the DataSort1 option, sets the tree's "Number" item to purple, types a language, and
  // accepts.
  dialogs->handlers.emplace_back([](QObject* dialog) {
    auto* window = qobject_cast<Toptions*>(dialog);
    window->findChild<QRadioButton*>(QStringLiteral("DataSort1"))->click();
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    emit tree->itemClicked(tree->findItems(QStringLiteral("Number"), Qt::MatchExactly | Qt::MatchRecursive).first(), 0);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("ColorListBox1"));
    QListWidgetItem* purple = list->findItems(QStringLiteral("Purple"), Qt::MatchExactly).first();
    list->setCurrentItem(purple);
    emit list->itemClicked(purple);
    window->findChild<QComboBox*>(QStringLiteral("Language"))->setEditText(QStringLiteral("de-AT - Österreichisches Deutsch"));
    return static_cast<int>(QDialog::Accepted);
  });
  options->trigger();
  // The empty queue shows that the options dialog was actually shown and answered.
  ASSERT_TRUE(dialogs->handlers.empty());
  EXPECT_EQ(OptColorDataNum->Color, clPurple);

  // Selecting another table and then orders again reloads the data with the new sort.
  main->SelectTable(QStringLiteral("products"));
  main->SelectTable(QStringLiteral("orders"));
  const QList<qlonglong> ascending = Ids();
  ASSERT_GT(ascending.size(), 2);
  EXPECT_LT(ascending[0], ascending[1]);
  // The rows now come in ascending order, starting from id 1.
  EXPECT_EQ(ascending[0], 1);

  // Reopened, the dialog shows the kept language.
  QString shown;
  // Reads the language shown in the dialog and rejects it, so nothing is changed.
  dialogs->handlers.emplace_back([&shown](QObject* dialog) {
    shown = dialog->findChild<QComboBox*>(QStringLiteral("Language"))->currentText();
    return static_cast<int>(QDialog::Rejected);
  });
  options->trigger();
  EXPECT_EQ(shown, QStringLiteral("de-AT - Österreichisches Deutsch"));
  // The kept language is also the one the assistant uses.
  EXPECT_EQ(AiLanguage(), shown);
}

TEST_F(TMainOptionsTest, RunShowsTheTableThroughTheCodeOrOpensAQueryTab) {
  ASSERT_TRUE(ChatRunAvailable());
  TDb* db = main->GetSelectedDb();
  // Selecting products first shows that Run moves the window to orders.
  main->SelectTable(QStringLiteral("products"));
  RunChatCode(QStringLiteral("select * from orders where id=2"), db);
  EXPECT_EQ(main->TablesPage()->CurrentName(), QStringLiteral("orders"));
  EXPECT_EQ(Ids(), QList<qlonglong>{2});

  // A column list is not a plain SELECT *, so the code goes into a query tab.
  const QString columns = QStringLiteral("select id, status from orders");
  RunChatCode(columns, db);
  EXPECT_TRUE(QueryTexts().contains(columns));

  const qlonglong rows = OrderRows();
  const QString batch = QStringLiteral("select * from orders where id=1; delete from orders");
  // The batch is only put into a tab, so the row count stays the same.
  RunChatCode(batch, db);
  EXPECT_TRUE(QueryTexts().contains(batch));
  EXPECT_EQ(OrderRows(), rows);
  // A non-zero count makes the equality above meaningful.
  EXPECT_GT(rows, 0);
}

// Code whose comment hides another statement from a plain reading: it does not reach the data
// view as a filter, and nothing is deleted.
TEST_F(TMainOptionsTest, RunHandsOverOnlyTheConditionOfAPlainQuery) {
  TDb* db = main->GetSelectedDb();
  const qlonglong rows = OrderRows();
  ASSERT_GT(rows, 1);
  // Read plainly, the text outside the comment is one SELECT with a WHERE, but the comment holds a
  // DELETE.
  const QString hidden =
      QStringLiteral("SELECT * FROM orders /* WHERE 1=1) AS t; DELETE FROM orders; -- */ WHERE id = 1");
  RunChatCode(hidden, db);
  // The code opens in a query tab instead of becoming a filter, and no rows are deleted.
  EXPECT_TRUE(QueryTexts().contains(hidden));
  EXPECT_EQ(OrderRows(), rows);

  main->SelectTable(QStringLiteral("products"));
  // A double-quoted table name and a trailing semicolon are still taken as a plain query.
  RunChatCode(QStringLiteral("SELECT * FROM \"orders\" WHERE id IN (2, 3);"), db);
  EXPECT_EQ(main->TablesPage()->CurrentName(), QStringLiteral("orders"));
  // The descending sort puts id 3 before id 2.
  EXPECT_EQ(Ids(), (QList<qlonglong>{3, 2}));
  // The filter box holds only the condition, with no semicolon.
  EXPECT_EQ(main->findChild<TsqlMemo2*>(QStringLiteral("SqlData"))->text(), QStringLiteral("id IN (2, 3)"));

  // A condition from outside runs as one read-only query: a second statement is refused.
  main->SelectTableWithOutsideFilter(QStringLiteral("orders"), QStringLiteral("id = 1; DELETE FROM orders"));
  EXPECT_EQ(OrderRows(), rows);
}

TEST_F(TMainOptionsTest, TheFilterHintNamesTheTableAndTheLanguage) {
  auto* filter = main->findChild<TsqlMemo2*>(QStringLiteral("SqlData"));
  ASSERT_NE(filter, nullptr);
  // The hint names the selected table and the current assistant language.
  EXPECT_EQ(filter->PlaceholderText(), QStringLiteral("Search orders with a WHERE clause or in en-US..."));
  // The new language shows in the hint once another table is selected.
  SetAiLanguage(QStringLiteral("sk-SK - slovenčina"));
  main->SelectTable(QStringLiteral("products"));
  EXPECT_EQ(filter->PlaceholderText(), QStringLiteral("Search products with a WHERE clause or in sk-SK - slovenčina..."));
}

TEST_F(TMainOptionsTest, TheWindowUnregistersRunWhenItGoes) {
  EXPECT_TRUE(ChatRunAvailable());
  // Destroying the window takes away the Run step it registered.
  main.reset();
  EXPECT_FALSE(ChatRunAvailable());
}
} // namespace
