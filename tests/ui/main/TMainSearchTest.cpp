// SPDX-License-Identifier: GPL-3.0-or-later
// The search commands in the main window on the demo shop: the "Search" dialog's column
// search, value query, routine and file searches, the index search, their "not found"
// messages and the keys.
#include "DemoShopWindow.h"

#include "catalog/TDb.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "query/widgets/TTextSearchDialog.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/dialogs/TSearch.h"
#include "ui/dialogs/TsearchByIdx.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TDependencyPanel.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"
#include "foundation/grid/widgets/TStringGridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
class TMainSearchTest : public TDemoShopWindowTest {
protected:
  // Platform's dialogs are used as the scripted kind. Its queued handlers answer each dialog, and
  // `dialogsShown` records the name of each dialog shown.
  TScriptedDialogs& Dialogs() const { return static_cast<TScriptedDialogs&>(Platform().dialogs()); }
  // Queues the "Search" dialog's answer: the boxes filled by `fill`, then "Search".
  void AnswerSearch(const std::function<void(TSearch&)>& fill) {
    // `fill` is copied into the handler. The handler casts the dialog to TSearch, fills it, and
    // returns Accepted as if "Search" were pressed.
    Dialogs().handlers.emplace_back([fill](QObject* dialog) {
      fill(*static_cast<TSearch*>(dialog));
      return int(QDialog::Accepted);
    });
  }
  void SearchColumn(const QString& column, const QString& op = QString(), const QString& value = QString()) {
    // Capturing by reference holds only because the handler runs inside trigger() below, before
    // the arguments go out of scope.
    AnswerSearch([&](TSearch& search) {
      search.edtColumn->setText(column);
      search.isLike->setCurrentText(op);
      search.edtValue->setText(value);
    });
    main->SearchAction()->trigger();
  }
  void SearchIndex(const QString& text, bool byColumn) {
    // Also captured by reference and run during trigger(). Every opening is expected to start on
    // the first "look in" choice with an empty search box.
    Dialogs().handlers.emplace_back([&](QObject* dialog) {
      auto* search = static_cast<TsearchByIdx*>(dialog);
      EXPECT_EQ(search->lookIn->currentIndex(), 0);
      EXPECT_TRUE(search->edtSearch->text().isEmpty());
      search->lookIn->setCurrentIndex(byColumn ? 1 : 0);
      search->edtSearch->setText(text);
      return int(QDialog::Accepted);
    });
    main->FindTableWithIndexAction()->trigger();
  }
  // Text of the latest message box, or empty when none was shown.
  QString LastMessage() const { return boxes->shown.isEmpty() ? QString() : boxes->shown.constLast().text; }
  QString LastQueryText() const {
    // The newest query tab is the last number in Numbers. The result is empty when there are no
    // tabs.
    const QList<int>& tabs = main->QueryTabs()->Numbers();
    return tabs.isEmpty() ? QString() : main->QueryTabs()->Tab(tabs.constLast())->EditorText();
  }
};

TEST_F(TMainSearchTest, ColumnSearchListsTheTablesAndViewsWithTheColumn) {
  EXPECT_TRUE(main->SearchAction()->isVisible());
  // Both toggles start on and highlighting starts set, so the checks after the search show that
  // the search itself turned them off.
  Page()->TablesToggle()->setChecked(true);
  db->highlightingTables = true;
  SearchColumn(QStringLiteral("Order_Id"));
  EXPECT_EQ(Dialogs().dialogsShown, QStringList{QStringLiteral("Search")});
  // Matches are written back to the table search box as backquoted names joined by ", ". The list
  // then shows only those tables and views, and the first one is selected.
  EXPECT_EQ(Page()->SearchBox()->text(), QStringLiteral("`order_items`, `order_totals`"));
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("order_items"), QStringLiteral("order_totals")}));
  EXPECT_FALSE(Page()->TablesOn());
  EXPECT_FALSE(Page()->ViewsOn());
  EXPECT_FALSE(db->highlightingTables);
  EXPECT_EQ(Page()->CurrentName(), QStringLiteral("order_items"));
  TTablePages* pages = Page()->Pages();
  EXPECT_EQ(pages->currentWidget(), pages->DefinitionPage());
  // The definition editor's search panel opens on the column name in capitals, with whole words
  // only.
  EXPECT_EQ(pages->DefinitionEditor()->searchPanel()->GetSearchText(), QStringLiteral("ORDER_ID"));
  EXPECT_FALSE(pages->DefinitionEditor()->searchPanel()->isHidden());
  EXPECT_TRUE(pages->DefinitionEditor()->searchPanel()->GetSearchWholeWords());

  // A second column search replaces the first one's results rather than adding to them.
  SearchColumn(QStringLiteral("customer_ID"));
  EXPECT_EQ(Page()->SearchBox()->text(), QStringLiteral("`orders`"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("orders")});
  EXPECT_EQ(Page()->CurrentName(), QStringLiteral("orders"));
}

TEST_F(TMainSearchTest, AColumnNoTableHasIsNamedInCapitalsAndTheListStays) {
  Page()->SearchBox()->setText(QStringLiteral("prod"));
  SearchColumn(QStringLiteral("no_such"));
  // A missing column is reported in capitals, and the earlier filter "prod" and its list stay as
  // they were.
  EXPECT_EQ(LastMessage(), QStringLiteral("Search column \"NO_SUCH\" not found."));
  EXPECT_EQ(Page()->SearchBox()->text(), QStringLiteral("prod"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("products")});
}

TEST_F(TMainSearchTest, AnOperatorMakesTheValueQueryInANewTab) {
  SearchColumn(QStringLiteral("order_id"), QStringLiteral("like"), QStringLiteral("%x%"));
  // With an operator and a value, each table or view with the column gets one count row, and the
  // rows are joined by "union all" in a new query tab.
  EXPECT_EQ(LastQueryText(),
            QStringLiteral("select 'order_items' AS TABLE_NAME, count(*) AS RECORDS, '' as TABLE_COMMENT from `order_items` "
                           "WHERE `order_id` like '%x%'\r\n union all \r\n"
                           "select 'order_totals' AS TABLE_NAME, count(*) AS RECORDS, '' as TABLE_COMMENT from `order_totals` "
                           "WHERE `order_id` like '%x%'"));
  SearchColumn(QStringLiteral("no_such"), QStringLiteral("="), QStringLiteral("1"));
  EXPECT_TRUE(LastQueryText().isEmpty());
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(TMainSearchTest, IndexSearchByNameOrColumnShowsTheIndexesFiltered) {
  SearchIndex(QStringLiteral("ix_orders"), false);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("orders")});
  TTablePages* pages = Page()->Pages();
  EXPECT_EQ(pages->currentWidget(), pages->IndexesPage());
  EXPECT_FALSE(pages->IndexFilterBox()->isHidden());
  // Searching by name opens the indexes page with its filter box shown and set to the search text.
  EXPECT_EQ(pages->IndexFilterBox()->text(), QStringLiteral("ix_orders"));

  // Searching by column, in a different case, finds the table whose index uses that column.
  SearchIndex(QStringLiteral("order_ID"), true);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("order_items")});
  SearchIndex(QStringLiteral("zzz"), false);
  // No match gives the message and keeps the previous result list.
  EXPECT_EQ(LastMessage(), QStringLiteral("Search string \"zzz\" not found."));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("order_items")});
}

TEST_F(TMainSearchTest, RoutinesOfSqliteAreNotFoundAndFilesOpenTheWordSearch) {
  AnswerSearch([](TSearch& search) {
    // The dialog opens on the Tables choice. On this SQLite shop, the Functions search finds no
    // routines.
    EXPECT_EQ(search.Choice(), TSearch::Tables);
    search.lookIn->setCurrentIndex(TSearch::Functions);
    search.searchValue->setText(QStringLiteral("orders"));
  });
  main->SearchAction()->trigger();
  EXPECT_EQ(LastMessage(), QStringLiteral("Search string \"orders\" not found."));

  AnswerSearch([](TSearch& search) {
    EXPECT_TRUE(search.searchValue->text().isEmpty());  // emptied on every activation
    search.lookIn->setCurrentIndex(TSearch::Files);
    search.searchInFiles->setText(QStringLiteral("orders"));
  });
  main->SearchAction()->trigger();
  // The Files choice opens the dependency panel on the searched word instead of a message.
  EXPECT_FALSE(main->DependencyPanel()->isHidden());
  EXPECT_EQ(main->DependencyPanel()->ObjectLabel()->text(), QStringLiteral("orders"));
}

TEST_F(TMainSearchTest, CtrlShiftFOpensTheDialogFromTheGridAndAQueryEditor) {
  main->show();
  // The window is shown and active so the key combination reaches its shortcut. The rejected
  // dialog searches nothing, so the table search box stays empty.
  QApplication::setActiveWindow(main.get());
  Dialogs().handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });
  Page()->GridView()->setFocus();
  QTest::keyClick(Page()->GridView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Dialogs().dialogsShown, QStringList{QStringLiteral("Search")});
  EXPECT_TRUE(Page()->SearchBox()->text().isEmpty());

  IQueryTabPage* tab = main->QueryTabs()->CreateAndUseQuery(QStringLiteral("select 1"));
  ASSERT_NE(tab, nullptr);
  auto* editor = tab->Widget()->findChild<TsqlMemo2*>();
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  Dialogs().handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });
  QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Dialogs().dialogsShown.size(), 2);
  // In the query editor the combination opens the same dialog, not the editor's own search panel.
  EXPECT_TRUE(editor->searchPanel()->isHidden());
}

TEST_F(TMainSearchTest, WithoutAnActiveConnectionNothingOpens) {
  db->active = 0;
  // The grid click refreshes the actions for the now inactive connection.
  main->DatabasesGridClick();
  EXPECT_FALSE(main->SearchAction()->isVisible());
  EXPECT_FALSE(main->FindTableWithIndexAction()->isVisible());
  // Calling the handlers directly still opens no dialog: they check the connection themselves, not
  // only the actions' visibility.
  main->actSearchExecute();
  main->Findtablewithindex1Click();
  EXPECT_TRUE(Dialogs().dialogsShown.isEmpty());
}
} // namespace
