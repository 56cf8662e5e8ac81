// SPDX-License-Identifier: GPL-3.0-or-later
// The query tabs host: which tab a text opens in, numbering, closing by button and by a
// middle click, and the first tab made on a database selection.
#include "ui/main/TQueryTabs.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/TDb.h"
#include "catalog/connlist/SelectedDb.h"
#include "query/widgets/TqueryTab.h"
#include "ui/main/TQueryTabAdapter.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Stands in for the database selection. `GetSelectedDb` returns whatever `db` holds, so a test can
// set it to null to mean "no connection", or point it at another database to switch every tab
// over.
class TFixedSelection : public ISelectedDb {
public:
  TDb* GetSelectedDb() override { return db; }
  TDb* db = nullptr;
};

// The fixture connects a fresh SQLite file in a temporary directory and makes it the selected
// database. It also gives the page control a "Tables" tab at index 0, so the query tabs start at
// index 1.
class TQueryTabsTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("tabs.db")));
    ASSERT_TRUE(db->dbConnect());
    Run(*db, {"CREATE TABLE orders (id INTEGER PRIMARY KEY)"});
    selection.db = db.get();
    // Registers this fixture's selection as the source `TQueryTabs` asks for the current database;
    // `TearDown` clears it again, so no source points at this member once the fixture is gone.
    SetSelectedDbSource(&selection);
    // Index 0 is taken here, which is why "Query 1" is found at `Tab(1)` and `tabRect(1)` and the
    // captions list always starts with "Tables".
    pcMain.addTab(new QWidget(), QStringLiteral("Tables"));
  }
  void TearDown() override {
    SetSelectedDbSource(nullptr);
    TLiveCatalogTest::TearDown();
  }
  QStringList Captions() const {
    QStringList captions;
    for (int i = 0; i < pcMain.count(); ++i) captions << pcMain.tabText(i);
    return captions;
  }
  QString CurrentCaption() const { return pcMain.tabText(pcMain.currentIndex()); }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
  TFixedSelection selection;
  // `pcMain` is declared before `tabs`, so it is built first and destroyed after `tabs`; the
  // reverse order is tried on purpose in `ThePageControlMayGoFirst`.
  QTabWidget pcMain;
  TQueryTabs tabs{&pcMain};
};

// With the selection returning null, neither a text nor loading the histories adds a tab.
TEST_F(TQueryTabsTest, NoConnectionNoTab) {
  selection.db = nullptr;
  EXPECT_EQ(tabs.CreateAndUseQuery(QStringLiteral("select 1")), nullptr);
  tabs.LoadQueryHistories();
  EXPECT_EQ(Captions(), QStringList{QStringLiteral("Tables")});
}

// Trace: "select 1" makes "Query 1" but leaves "Tables" current and gives it no close button. "
// select 1\r\n" matches it despite the outer spaces and line end, and activates it. Each empty
// text makes "Query 2", then "Query 3", both with close buttons. "select 2" goes into the empty
// last tab, so no "Query 4" appears.
TEST_F(TQueryTabsTest, ReusesTheLastTabWithTheSameTextOrAnEmptyOne) {
  IQueryTabPage* first = tabs.CreateAndUseQuery(QStringLiteral("select 1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->EditorText(), QStringLiteral("select 1"));
  EXPECT_EQ(CurrentCaption(), QStringLiteral("Tables"));  // "Query 1" is not activated
  EXPECT_EQ(pcMain.tabBar()->tabButton(1, QTabBar::RightSide), nullptr);  // and has no close button

  EXPECT_EQ(tabs.CreateAndUseQuery(QStringLiteral(" select 1\r\n")), first);  // the same text
  EXPECT_EQ(CurrentCaption(), QStringLiteral("Query 1"));
  IQueryTabPage* empty = tabs.CreateAndUseQuery(QString());  // an empty query always makes a tab
  ASSERT_NE(empty, first);
  EXPECT_EQ(CurrentCaption(), QStringLiteral("Query 2"));
  EXPECT_NE(pcMain.tabBar()->tabButton(2, QTabBar::RightSide), nullptr);
  IQueryTabPage* third = tabs.CreateAndUseQuery(QString());  // again a new one
  EXPECT_EQ(third, tabs.Tab(3));
  IQueryTabPage* filled = tabs.CreateAndUseQuery(QStringLiteral("select 2"));  // into the empty last tab
  EXPECT_EQ(filled, third);
  EXPECT_EQ(filled->EditorText(), QStringLiteral("select 2"));
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Tables"), QStringLiteral("Query 1"), QStringLiteral("Query 2"),
                                     QStringLiteral("Query 3")}));
  // The object names carry the tab's number: "ts" for the page and "qt" for the query widget.
  EXPECT_EQ(tabs.Page(3)->objectName(), QStringLiteral("ts3"));
  EXPECT_EQ(filled->Widget()->objectName(), QStringLiteral("qt3"));
  // The page is an adapter around a query tab that is bound to the selected database.
  EXPECT_EQ(static_cast<TQueryTabAdapter*>(filled)->Tab()->Db(), db.get());
}

// `CloseTab(1)` returns false, so "Query 1" cannot be closed. Closing "Query 3" by its button
// frees the number, yet the next tab gets 4, so the numbers read 1, 2, 4.
TEST_F(TQueryTabsTest, ClosedNumbersAreNotGivenAgainAndQuery1Stays) {
  tabs.CreateAndUseQuery(QStringLiteral("select 1"));
  tabs.CreateAndUseQuery(QStringLiteral("select 2"));
  tabs.CreateAndUseQuery(QStringLiteral("select 3"));
  EXPECT_FALSE(tabs.CloseTab(1));
  // The close button of "Query 3".
  auto* close = qobject_cast<QToolButton*>(pcMain.tabBar()->tabButton(3, QTabBar::RightSide));
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_EQ(tabs.Tab(3), nullptr);
  tabs.CreateAndUseQuery(QStringLiteral("select 4"));
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Tables"), QStringLiteral("Query 1"), QStringLiteral("Query 2"),
                                     QStringLiteral("Query 4")}));
  EXPECT_EQ(tabs.Numbers(), (QList<int>{1, 2, 4}));
}

// The window must be shown and sized so that `tabRect` has real geometry to click. A middle click
// on index 2 records one message box and removes "Query 2"; a middle click on "Query 1" changes
// nothing.
TEST_F(TQueryTabsTest, MiddleClickClosesAQueryTabButNotTheFirst) {
  tabs.CreateAndUseQuery(QStringLiteral("select 1"));
  tabs.CreateAndUseQuery(QStringLiteral("select 2"));
  pcMain.resize(600, 300);
  pcMain.show();
  QTabBar* bar = pcMain.tabBar();
  QTest::mouseClick(bar, Qt::MiddleButton, Qt::NoModifier, bar->tabRect(2).center());
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("middle clicked index: Query 2 /  - 2"));
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Tables"), QStringLiteral("Query 1")}));
  QTest::mouseClick(bar, Qt::MiddleButton, Qt::NoModifier, bar->tabRect(1).center());
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Tables"), QStringLiteral("Query 1")}));
}

// Destroying the control first deletes the pages under the host. Afterwards `Page(2)` is null,
// `CloseTab(2)` still reports success, and destroying the host must not touch the freed widgets.
TEST_F(TQueryTabsTest, ThePageControlMayGoFirst) {
  auto control = std::make_unique<QTabWidget>();
  auto host = std::make_unique<TQueryTabs>(control.get());
  host->CreateAndUseQuery(QStringLiteral("select 1"));
  host->CreateAndUseQuery(QStringLiteral("select 2"));
  control.reset();  // frees the pages with their query tabs
  EXPECT_EQ(host->Page(2), nullptr);
  EXPECT_TRUE(host->CloseTab(2));
  host.reset();
}

// The first load with a selected database makes "Query 1". The second load, with another database
// selected, adds no tab and keeps the editor texts, but rebinds tabs 1 and 2 to the new database.
TEST_F(TQueryTabsTest, ADatabaseSelectionMakesTheFirstTabAndReachesEveryTab) {
  tabs.LoadQueryHistories();
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Tables"), QStringLiteral("Query 1")}));
  tabs.Tab(1)->SetEditorText(QStringLiteral("select 1"));
  tabs.CreateAndUseQuery(QStringLiteral("select 2"));
  QTemporaryDir other;
  auto second = SqliteRecord(other.filePath(QStringLiteral("other.db")));
  selection.db = second.get();
  tabs.LoadQueryHistories();
  EXPECT_EQ(tabs.Numbers(), (QList<int>{1, 2}));  // no new tab; texts kept
  EXPECT_EQ(tabs.Tab(1)->EditorText(), QStringLiteral("select 1"));
  EXPECT_EQ(static_cast<TQueryTabAdapter*>(tabs.Tab(1))->Tab()->Db(), second.get());
  EXPECT_EQ(static_cast<TQueryTabAdapter*>(tabs.Tab(2))->Tab()->Db(), second.get());
}
} // namespace
