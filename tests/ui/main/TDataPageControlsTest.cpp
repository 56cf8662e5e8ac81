// SPDX-License-Identifier: GPL-3.0-or-later
// The "Data" page's controls on a real SQLite file: the quick search writes the filter and
// highlights, "clear", the filter history, pasting into the search box, Ctrl+F, "Maximize"
// into the data window, "Open table", and the detail panel of a table without relations.
#include "ui/main/TDataPage.h"

#include "catalog/CatalogTestSupport.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "query/widgets/TsqlMemo2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
// Fixture with an SQLite file in a temporary folder. It holds orders with four rows and items. The
// relation from items.order_id to orders.id exists only as rows in the _fake_fk tables, and the
// page opens on orders.
class TDataPageControlsTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("controls.db")));
    ASSERT_TRUE(db->dbConnect());
    Run(*db, {"CREATE TABLE orders (id INT PRIMARY KEY, code VARCHAR(40))",
              "INSERT INTO orders VALUES (1, 'plain'), (2, 'O''Brien'), (3, 'Brien 2'), (4, 'other')",
              "CREATE TABLE items (id INT PRIMARY KEY, order_id INT)"});
    db->createFakeTables();
    Run(*db, {"INSERT INTO _fake_fk (id, `table`, ref_table) VALUES (1, 'items', 'orders')",
              "INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) VALUES (1, 'order_id', 'id')"});
    // The cached tables and keys are reset after the inserts, so the next lookup reads the schema
    // again, including the recorded relation.
    db->tables.reset();
    db->fks.reset();
    page = std::make_unique<TDataPage>();
    page->SetTable(db.get(), db->GetTableByName(QStringLiteral("orders")));
  }
  void TearDown() override {
    // The page is destroyed first; it was given a raw pointer to db in SetUp.
    page.reset();
    TLiveCatalogTest::TearDown();
  }
  // Rows whose column 0 holds "." count as data rows, and column 1 holds their id. The default
  // order is id DESC, so all four rows read "4|3|2|1".
  QString Ids() const {
    QStringList ids;
    const TStringGrid& grid = page->DataGrid();
    for (int row = 1; row < grid.RowCount(); ++row)
      if (grid.Cell(0, row) == QLatin1String(".")) ids << grid.Cell(1, row);
    return ids.join(QLatin1Char('|'));
  }
  QCheckBox* Box(const char* name) const { return page->findChild<QCheckBox*>(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
  std::unique_ptr<TDataPage> page;
};

TEST_F(TDataPageControlsTest, QuickSearchWritesTheFilterAndEnterRunsItHighlighted) {
  EXPECT_EQ(Ids(), QStringLiteral("4|3|2|1"));
  // Typing alone only writes the filter text, with the term wrapped in % for a contains match. It
  // does not run the query.
  QTest::keyClicks(page->edtSearchData(), QStringLiteral("Brien"));
  EXPECT_TRUE(page->SqlData()->text().contains(QStringLiteral("`code` like '%Brien%'"))) << page->SqlData()->text().toStdString();
  EXPECT_TRUE(Box("chkSearchContains")->isVisibleTo(page.get()));
  EXPECT_FALSE(Box("chkSearchNumbers")->isVisibleTo(page.get()));
  QTest::keyClick(page->edtSearchData(), Qt::Key_Return);
  // "Brien" matches 'O''Brien' (id 2) and 'Brien 2' (id 3), listed in id DESC order.
  EXPECT_EQ(Ids(), QStringLiteral("3|2"));
  // The key "*" and the %-wrapped value are what the master recorded for the search that ran.
  EXPECT_EQ(page->dataMaster().actualQueryKey, QStringLiteral("*"));
  EXPECT_EQ(page->dataMaster().actualQueryValue, QStringLiteral("%Brien%"));

  page->edtSearchData()->clear();
  QTest::keyClicks(page->edtSearchData(), QStringLiteral("2"));  // a number: "123" shows, "%az%" hides
  EXPECT_TRUE(Box("chkSearchNumbers")->isVisibleTo(page.get()));
  EXPECT_FALSE(Box("chkSearchContains")->isVisibleTo(page.get()));

  // Clear empties both the search box and the filter, and runs the plain statement again, with the
  // default id DESC order still on it.
  page->btnClearClick();
  EXPECT_TRUE(page->edtSearchData()->text().isEmpty());
  EXPECT_TRUE(page->SqlData()->text().isEmpty());
  EXPECT_EQ(page->dataMaster().actualQuery, QStringLiteral("SELECT * FROM `orders` ORDER BY `id` DESC "));
  EXPECT_EQ(Ids(), QStringLiteral("4|3|2|1"));
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(TDataPageControlsTest, PastedSearchTextIsTrimmed) {
  auto clipboard = std::make_unique<TScriptedClipboard>();
  // Leading spaces and the trailing space and CRLF must be dropped, leaving only "plain" in the
  // box and the filter.
  clipboard->setText(QStringLiteral("  plain \r\n"));
  Platform().setClipboard(std::move(clipboard));
  QTest::keyClick(page->edtSearchData(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(page->edtSearchData()->text(), QStringLiteral("plain"));
  EXPECT_TRUE(page->SqlData()->text().contains(QStringLiteral("'%plain%'")));
}

TEST_F(TDataPageControlsTest, AFilterHistoryEntryRunsAgain) {
  page->SqlData()->setText(QStringLiteral("id < 3"));
  page->btnExecuteClick();
  page->SqlData()->setText(QStringLiteral("id = 4"));
  page->btnExecuteClick();
  auto* history = page->findChild<QComboBox*>(QStringLiteral("SqlHistory"));
  ASSERT_NE(history, nullptr);
  // MatchStartsWith is used because a history entry may hold more than the bare filter text.
  const int older = history->findText(QStringLiteral("id < 3"), Qt::MatchStartsWith);
  ASSERT_GE(older, 0);
  emit history->activated(older);
  EXPECT_TRUE(page->SqlData()->text().startsWith(QStringLiteral("id < 3")));
  // Activating the older entry refills the editor and runs it again: id < 3 gives 2 and 1.
  EXPECT_EQ(Ids(), QStringLiteral("2|1"));
}

TEST_F(TDataPageControlsTest, CtrlFInTheGridGoesToTheSearchBox) {
  page->show();
  page->activateWindow();
  // The window must be active before the key press; otherwise the shortcut may not be able to move
  // focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
  page->DataGridView()->setFocus();
  QTest::keyClick(page->DataGridView(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), page->edtSearchData());
}

TEST_F(TDataPageControlsTest, MaximizeMovesThePanelIntoTheDataWindowAndBack) {
  auto dialogs = std::make_unique<TScriptedDialogs>();
  QString caption;
  QWidget* holder = nullptr;
  // This handler runs while the data window is open. It records the window title and the panel's
  // parent at that moment, then closes the window with 1.
  dialogs->handlers.emplace_back([&](QObject* dialog) {
    auto* window = qobject_cast<QWidget*>(dialog);
    caption = window->windowTitle();
    holder = page->DataPanel()->parentWidget();
    return 1;
  });
  TScriptedDialogs* shown = dialogs.get();
  Platform().setDialogs(std::move(dialogs));
  page->btnMaximizeClick();
  EXPECT_EQ(shown->dialogsShown, QStringList{QStringLiteral("dataForm")});
  EXPECT_EQ(caption, QStringLiteral("orders"));
  EXPECT_NE(holder, page.get());
  // Once the window has closed, the panel is back on the page.
  EXPECT_EQ(page->DataPanel()->parentWidget(), page.get());  // back on the page
}

TEST_F(TDataPageControlsTest, OpenTableGoesToTheDetailTableWithItsStatement) {
  QSignalSpy open(page.get(), &TDataPage::openTableRequested);
  // Choosing the relation to items and making row 1 (order 4, the first row in id DESC order)
  // current sets the detail statement's value.
  page->cbbFks()->setCurrentIndex(page->cbbFks()->findText(QStringLiteral("items (CONSTRAINT_FAKE_1)")));
  page->cbbFksSelect();
  page->DataGrid().SetCurrent(1, 1);
  auto* button = page->findChild<QAbstractButton*>(QStringLiteral("btnOpenTable"));
  ASSERT_NE(button, nullptr);
  button->click();
  ASSERT_EQ(open.count(), 1);
  EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("items"));
  // The key value is written quoted as '4', even though order_id is an INT column.
  EXPECT_EQ(open.at(0).at(1).toString(), QStringLiteral("SELECT * FROM `items` WHERE (`order_id` = '4') ORDER BY `id` DESC "));
}

TEST_F(TDataPageControlsTest, ChoosingARelationGivesTheDetailGridRoomAndNoneLeavesTheComboBar) {
  page->resize(900, 700);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  auto* panel = page->findChild<QWidget*>(QStringLiteral("Panel9"));
  ASSERT_NE(panel, nullptr);
  const int comboBar = page->cbbFks()->sizeHint().height();
  // With no relation chosen, Panel9 is about as tall as the combo bar, allowing 2 pixels of slack.
  EXPECT_LE(panel->height(), comboBar + 2);  // no relation chosen: the combo bar only
  EXPECT_GE(panel->height(), comboBar);
  page->cbbFks()->setCurrentIndex(0);
  page->cbbFksSelect();
  // Choosing the first relation grows the panel by at least 200 pixels, while the master grid
  // keeps more than 100.
  EXPECT_GE(panel->height(), comboBar + 200);
  EXPECT_GT(page->DataGridView()->height(), 100);  // the master keeps the rest
}

TEST_F(TDataPageControlsTest, ATableWithoutRelationsHasNoDetailPanel) {
  auto* panel = page->findChild<QWidget*>(QStringLiteral("Panel9"));
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isHidden());
  // The table list is reset after the CREATE, so that GetTableByName can find "lonely".
  Run(*db, {"CREATE TABLE lonely (id INT PRIMARY KEY)"});
  db->tables.reset();
  page->SetTable(db.get(), db->GetTableByName(QStringLiteral("lonely")));
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(page->cbbFks()->count(), 0);
  EXPECT_FALSE(page->DetailShown());
}
} // namespace

TEST_F(TDataPageControlsTest, ChangeChecksAndJoinQueryShowOnlyWhileTheProgramHasThem) {
  // Whether the tool-bar action behind the named button is visible.
  const auto shown = [this](const char* name) {
    auto* button = page->findChild<QToolButton*>(QString::fromLatin1(name));
    for (QToolBar* bar : page->findChildren<QToolBar*>())
      for (QAction* action : bar->actions())
        if (button != nullptr && bar->widgetForAction(action) == button) return action->isVisible();
    ADD_FAILURE() << "no tool-bar button " << name;
    return false;
  };
  EXPECT_FALSE(shown("btnAnalyze"));
  EXPECT_FALSE(shown("btnAnalyzeNew"));
  EXPECT_FALSE(shown("ToolButton22"));
  EXPECT_TRUE(shown("btnMaximize"));
  int ran = 0;
  // Only the first check hook is given, so only btnAnalyze shows and btnAnalyzeNew stays hidden.
  page->SetCheckForChangesHooks([&ran] { ++ran; }, nullptr);
  page->SetJoinQueryHook([&ran] { ran += 10; });
  EXPECT_TRUE(shown("btnAnalyze"));
  EXPECT_FALSE(shown("btnAnalyzeNew"));
  EXPECT_TRUE(shown("ToolButton22"));
  page->findChild<QToolButton*>(QStringLiteral("btnAnalyze"))->click();
  page->findChild<QToolButton*>(QStringLiteral("ToolButton22"))->click();
  // 1 + 10 = 11: each button ran its own hook exactly once.
  EXPECT_EQ(ran, 11);
}
