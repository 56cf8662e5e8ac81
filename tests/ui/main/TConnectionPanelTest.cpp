// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TConnectionPanel.h"

#include "catalog/connlist/ConnectionListFixture.h"

#include "catalog/connlist/ConnectionGridRow.h"
#include "foundation/config/ConfStores.h"
#include "foundation/sql/TDbConnection.h"
#include "foundation/grid/widgets/TStringGridModel.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "ui/main/DatabasesGridDrawing.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Fixture for the connection panel tests. It puts a scripted dialog service and a scripted
// clipboard into Platform before any panel is built. Tests can then queue dialog answers and read
// what was shown or copied, with no real window or system clipboard involved.
class TConnectionPanelTest : public TConnectionListTest {
protected:
  void SetUp() override {
    TConnectionListTest::SetUp();
    // The raw pointer is taken before the move, because std::move empties the unique_ptr and
    // Platform owns the object from then on.
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    auto c = std::make_unique<TScriptedClipboard>();
    clipboard = c.get();
    Platform().setClipboard(std::move(c));
  }

  // Builds a fresh panel over the fixture's list: store the connections, load them, size and show
  // the window, then run FirstShow. Assigning to panel destroys any earlier panel, so one test can
  // call this several times, as the loop at 285 does.
  void MakePanel(const QList<TStoredConnection>& connections) {
    Store(connections);
    panel = std::make_unique<TConnectionPanel>(*list);
    panel->LoadList();
    panel->resize(900, 400);
    panel->show();
    panel->activateWindow();
    // FirstShow runs only after show() and activateWindow(), so the window is visible and active
    // by then; the test at 284 checks which widget ends up with focus.
    panel->FirstShow();
  }

  TStringGridView* Grid() { return panel->DatabasesGrid(); }

  // Sends one synthetic mouse event to the centre of a grid cell. The single button is LeftButton
  // for a press or release and NoButton for a move. `buttons` is the held-button state, so a drag
  // move passes LeftButton there. A failed ASSERT here only leaves this helper; it does not stop
  // the calling test.
  void Mouse(QEvent::Type type, int col, int row, Qt::MouseButtons buttons) {
    const QPoint at = Grid()->CellRect(col, row).center();
    ASSERT_FALSE(Grid()->CellRect(col, row).isEmpty()) << col << "," << row;
    QMouseEvent event(type, at, Grid()->viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent delivers the event at once, so the grid has finished handling it when Mouse
    // returns and the next check can read its state.
    QApplication::sendEvent(Grid()->viewport(), &event);
  }

  // These point into objects that Platform owns after SetUp; the fixture never deletes them.
  TScriptedDialogs* dialogs = nullptr;
  TScriptedClipboard* clipboard = nullptr;
  std::unique_ptr<TConnectionPanel> panel;
};

// Code finds every control by its name; a screen reader never says that name.
TEST_F(TConnectionPanelTest, EveryControlCarriesItsName) {
  MakePanel({{QStringLiteral("One"), kA}});
  for (const char* name : {"edtSearchDatabases", "ToolBar1", "ToolButton1", "DbPanelPin", "pgcDatabase", "tsDbGrid",
                           "tsDbTree", "tsDbTreeDriver", "DatabasesGrid", "tvDatabase", "DbNew", "btnBackup",
                           "Button7", "edtBackupDir", "pmDatabases"}) {
    // findChild searches recursively, so controls nested inside tab pages and tool bars are found
    // as well.
    auto* widget = panel->findChild<QWidget*>(QLatin1String(name));
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_NE(widget->accessibleName(), QLatin1String(name));
  }
}

TEST_F(TConnectionPanelTest, ChangingTheRowAnnouncesTheConnectionOnceAndTheIdColumnCannotBeSelected) {
  // Rows keep the stored order until a sort. Row 1 is charlie (kC), row 2 is alpha (kA) and row 3
  // is bravo (kB), which is why row 3 is expected to carry kB.
  MakePanel({{QStringLiteral("charlie"), kC}, {QStringLiteral("alpha"), kA}, {QStringLiteral("bravo"), kB}});
  QSignalSpy selected(panel.get(), &TConnectionPanel::databaseSelected);
  panel->LoadList();  // loading selects nothing
  EXPECT_EQ(selected.count(), 0);
  list->Grid().SetCurrent(kColName, 3);
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.at(0).at(0).value<TDb*>()->id, kB);
  // Moving to another column of the same row must not announce the connection a second time.
  list->Grid().SetCurrent(kColUser, 3);  // same row
  EXPECT_EQ(selected.count(), 1);
  // The Id column refuses the cursor, and the current column falls back to the one held before,
  // kColUser.
  list->Grid().SetCurrent(kColId, 3);
  EXPECT_EQ(list->Grid().Col(), kColUser);  // back to the column before
  // The grid column is mapped to its model column before the header signal is emitted. Sorting by
  // name moves bravo from row 3 to row 2, yet the selected connection stays kB and no new
  // databaseSelected is sent.
  Grid()->horizontalHeader()->sectionClicked(Grid()->Model()->ModelCol(kColName));
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie")}));
  EXPECT_EQ(list->GetSelectedDb()->id, kB);
  EXPECT_EQ(selected.count(), 1);  // still the same connection
}

TEST_F(TConnectionPanelTest, DraggingOverTheOnColumnSwitchesRowsOff) {
  // The On column starts as 1, 0, 1. The press lands on the on switch in row 1 and the drag runs
  // through rows 2 and 3. Every row passed ends as "0", including row 2, which was already off.
  MakePanel({{QStringLiteral("One"), kA, 1}, {QStringLiteral("Two"), kB, 0}, {QStringLiteral("Three"), kC, 1}});
  Mouse(QEvent::MouseButtonPress, kColOn, 1, Qt::LeftButton);
  Mouse(QEvent::MouseMove, kColOn, 2, Qt::LeftButton);
  Mouse(QEvent::MouseMove, kColOn, 3, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, kColOn, 3, Qt::NoButton);
  // This move after the release carries no button, so it must not switch anything.
  Mouse(QEvent::MouseMove, kColOn, 1, Qt::NoButton);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(list->Grid().Cell(kColOn, r), QStringLiteral("0")) << r;
  // An empty MouseSwitch after the release means the drag state has been dropped.
  EXPECT_TRUE(list->MouseSwitch().isEmpty());
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("active_3")), QStringLiteral("0"));
  // kB was already off, so no write for it is expected. QHash::value also gives 0 when the key is
  // missing.
  EXPECT_EQ(secrets->writes.value(QStringLiteral("connection/") + kB), 0);
  // A press elsewhere switches nothing.
  Mouse(QEvent::MouseButtonPress, kColName, 1, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, kColName, 1, Qt::NoButton);
  EXPECT_EQ(list->Grid().Cell(kColOn, 1), QStringLiteral("0"));
}

TEST_F(TConnectionPanelTest, DoubleClickEditsTheConnectionAndSavesIt) {
  MakePanel({{QStringLiteral("One"), kA, 1, QStringLiteral("x.db:1433"), QStringLiteral("SQLite")}});
  // The registered record for kA is given a file path under KESTREL_HOME, apart from the stored
  // "x.db:1433" host text.
  registry.Find(kA)->database = QDir(qEnvironmentVariable("KESTREL_HOME")).filePath(QStringLiteral("x.db"));
  QSignalSpy edited(panel.get(), &TConnectionPanel::connectionEdited);
  // The handler runs while the editor is open. It renames the connection and clicks btnSave, then
  // returns the dialog's own result, so whatever the save button set is what the panel sees.
  dialogs->handlers.emplace_back([](QObject* d) {
    d->findChild<QLineEdit*>(QStringLiteral("Name"))->setText(QStringLiteral("Renamed"));
    d->findChild<QAbstractButton*>(QStringLiteral("btnSave"))->click();
    return qobject_cast<QDialog*>(d)->result();
  });
  emit Grid()->cellDoubleClicked(kColName, 1);
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("editDb")}));
  EXPECT_EQ(list->Grid().Cell(kColName, 1), QStringLiteral("Renamed"));
  EXPECT_EQ(Saved(QStringLiteral("DB_CELL"), QStringLiteral("name_1")), QStringLiteral("Renamed"));
  EXPECT_EQ(edited.count(), 1);
  EXPECT_TRUE(boxes->shown.isEmpty());
  // Clears connection state that the save may have left behind, so that later tests start without
  // it.
  dbConnection.Close();
  ForgetConnectedParams();
}

TEST_F(TConnectionPanelTest, CtrlVInsertsAConnectionStringAndOpensTheEditor) {
  MakePanel({});
  // The clipboard holds key=value lines separated by "\n". Pasting them must register kB under the
  // name "Pasted", add it to the grid as switched off, and open the editor.
  clipboard->setText(QStringLiteral("name=Pasted\nid=") + kB + QStringLiteral("\nhostName=h\nhostPort=1\ndriverId=mysql"));
  // The editor is rejected, yet the asserts below expect the pasted record to stay registered.
  dialogs->handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });
  QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialogs->dialogsShown, QStringList({QStringLiteral("editDb")}));
  ASSERT_NE(registry.Find(kB), nullptr);
  EXPECT_EQ(registry.Find(kB)->name, QStringLiteral("Pasted"));
  EXPECT_EQ(list->Grid().Cell(kColOn, 1), QStringLiteral("0"));

  // In the search box a connection string is inserted and the box cleared …
  clipboard->setText(QStringLiteral("name=Second\r\nid=") + kC);
  dialogs->handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });
  panel->SearchBox()->setText(QStringLiteral("typed"));
  QTest::keyClick(panel->SearchBox(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(panel->SearchBox()->text(), QString());
  // … while other text is left to the box's own paste.
  clipboard->setText(QStringLiteral("plain"));
  // Plain text is not a connection string: nothing is registered and no dialog opens, so the count
  // of shown dialogs stays at 2.
  QTest::keyClick(panel->SearchBox(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(dialogs->dialogsShown.size(), 2);
}

TEST_F(TConnectionPanelTest, CtrlCNeverCopiesThePassword) {
  MakePanel({{QStringLiteral("One"), kA}});
  clipboard->setText(QStringLiteral("before"));
  // With the password cell current, Ctrl+C must leave the clipboard as it was. With the name cell
  // current, it copies the cell text.
  list->Grid().SetCurrent(kColPassword, 1);
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
  list->Grid().SetCurrent(kColName, 1);
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("One"));
}

TEST_F(TConnectionPanelTest, CtrlDelDeletesAfterAsking) {
  MakePanel({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}});
  QSignalSpy deleted(panel.get(), &TConnectionPanel::connectionDeleted);
  list->SelectRow(2);
  // The answer is queued before the key press, because the confirmation box is asked during the
  // key handling.
  boxes->queueAnswer(mrYes);
  QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(deleted.count(), 1);
  // The deleted signal carries the id of the row that was selected (kB), not its name.
  EXPECT_EQ(deleted.at(0).at(0).toString(), kB);
  EXPECT_EQ(GridNames(), QStringList({QStringLiteral("One")}));
}

TEST_F(TConnectionPanelTest, TreePagesGroupActiveConnections) {
  // Hosts "LocalHost" and "localhost" differ only in case, and "Off" is switched off. The host
  // tree is expected to have one node, named with the first spelling, holding the two active
  // connections and leaving "Off" out.
  MakePanel({{QStringLiteral("One"), kA, 1, QStringLiteral("LocalHost")},
             {QStringLiteral("Off"), QStringLiteral("{OFF}"), 0, QStringLiteral("other")},
             {QStringLiteral("Two"), kB, 1, QStringLiteral("localhost"), QStringLiteral("SQLite")}});
  // Row 3 is selected before the tree page opens; the asserts expect its node ("Two") to be
  // current in the tree.
  list->SelectRow(3);
  auto* pages = panel->findChild<QTabWidget*>(QStringLiteral("pgcDatabase"));
  pages->setCurrentIndex(1);
  QTreeWidget* tree = panel->Tree();
  EXPECT_EQ(tree->parentWidget()->objectName(), QStringLiteral("tsDbTree"));
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("LocalHost"));
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Two"));

  // The driver page uses the same QTreeWidget moved to another parent. Its two top-level nodes are
  // expected to be One's driver and SQLite.
  pages->setCurrentIndex(2);
  EXPECT_EQ(tree->parentWidget()->objectName(), QStringLiteral("tsDbTreeDriver"));
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QSignalSpy selected(panel.get(), &TConnectionPanel::databaseSelected);
  QTreeWidgetItem* one = tree->topLevelItem(0)->child(0);
  ASSERT_EQ(one->text(0), QStringLiteral("One"));
  // The signal is emitted directly, as a click would. Choosing "One" must move the grid to row 1
  // and announce kA once.
  tree->itemClicked(one, 0);
  EXPECT_EQ(list->Grid().CurrentRow(), 1);
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.at(0).at(0).value<TDb*>()->id, kA);
}

TEST_F(TConnectionPanelTest, TypingStartsTheSearchTimerAndEnterMovesOn) {
  MakePanel({{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}});
  QSignalSpy accepted(panel.get(), &TConnectionPanel::searchAccepted);
  EXPECT_FALSE(panel->SearchTimer()->isActive());
  // Typing only arms a one-second single-shot timer. The search itself runs when the timer fires,
  // which the test does by hand at 220.
  QTest::keyClicks(panel->SearchBox(), QStringLiteral("tw"));
  EXPECT_TRUE(panel->SearchTimer()->isActive());
  EXPECT_EQ(panel->SearchTimer()->interval(), 1000);
  EXPECT_TRUE(panel->SearchTimer()->isSingleShot());
  EXPECT_EQ(list->Grid().CurrentRow(), 1);  // nothing happens before the timer fires
  panel->SearchDatabases();
  EXPECT_FALSE(panel->SearchTimer()->isActive());
  // "tw" matches "Two", so the search moves from row 1 to row 2 and stops the timer.
  EXPECT_EQ(list->Grid().CurrentRow(), 2);
  QTest::keyClick(panel->SearchBox(), Qt::Key_Return);
  EXPECT_EQ(accepted.count(), 1);
}

TEST_F(TConnectionPanelTest, BackupControlsShowOnlyWithAMySqlConnection) {
  // With only an SQLite connection, the backup button, Button7 and the backup folder box stay
  // hidden even though both commands are set.
  MakePanel({{QStringLiteral("File"), kA, 1, QStringLiteral("f.db:1433"), QStringLiteral("SQLite")}});
  QStringList ran;
  panel->SetCommand(TConnectionPanel::TCommand::Backup, [&ran] { ran << QStringLiteral("backup"); });
  panel->SetCommand(TConnectionPanel::TCommand::Optimize, [&ran] { ran << QStringLiteral("optimize"); });
  for (const char* name : {"btnBackup", "Button7", "edtBackupDir"}) {
    EXPECT_TRUE(panel->findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
  }
  // Adding a second connection that is switched off and has the default driver, then reloading,
  // makes all three controls appear. Being switched off does not hide them.
  Store({{QStringLiteral("File"), kA, 1, QStringLiteral("f.db:1433"), QStringLiteral("SQLite")},
         {QStringLiteral("Server"), kB, 0}});
  panel->LoadList();
  for (const char* name : {"btnBackup", "Button7", "edtBackupDir"}) {
    EXPECT_FALSE(panel->findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
  }
  panel->findChild<QAbstractButton*>(QStringLiteral("btnBackup"))->click();
  panel->findChild<QAbstractButton*>(QStringLiteral("Button7"))->click();
  // Each button runs its own command, in click order.
  EXPECT_EQ(ran, QStringList({QStringLiteral("backup"), QStringLiteral("optimize")}));
}

TEST_F(TConnectionPanelTest, APostgresConnectionShowsTheBackupButNotTheOptimisation) {
  // With a PostgreSQL connection the backup controls show but Button7 stays hidden, even though an
  // Optimize command is set.
  MakePanel({{QStringLiteral("Pg"), kA, 1, QStringLiteral("db:5432"), QStringLiteral("PostgreSQL")}});
  panel->SetCommand(TConnectionPanel::TCommand::Backup, [] {});
  panel->SetCommand(TConnectionPanel::TCommand::Optimize, [] {});
  EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("btnBackup"))->isHidden());
  EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("edtBackupDir"))->isHidden());
  EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("Button7"))->isHidden());
}

TEST_F(TConnectionPanelTest, CommandsBuiltElsewhereShowOnlyWhileTheyAreSet) {
  MakePanel({{QStringLiteral("Server"), kA, 0}});
  auto* menu = panel->findChild<QMenu*>(QStringLiteral("pmDatabases"));
  // Looks up a menu action by its caption. A missing caption counts as a test failure and reads as
  // hidden.
  const auto shown = [menu](const QString& caption) {
    for (QAction* action : menu->actions())
      if (action->text() == caption) return action->isVisible();
    ADD_FAILURE() << caption.toStdString();
    return false;
  };
  // With a MySQL connection registered, still nothing of the missing commands shows.
  for (const char* name : {"btnBackup", "Button7", "edtBackupDir"}) {
    EXPECT_TRUE(panel->findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
  }
  // None of these commands is set yet, so their menu entries stay hidden. "Copy record" needs no
  // command and shows from the start.
  for (const char* caption : {"Restore database", "Compare", "Export connection string", "Export schema diagram"}) {
    EXPECT_FALSE(shown(QLatin1String(caption))) << caption;
  }
  EXPECT_TRUE(shown(QStringLiteral("Copy record")));

  int compared = 0;
  panel->SetCommand(TConnectionPanel::TCommand::Compare, [&compared] { ++compared; });
  EXPECT_TRUE(shown(QStringLiteral("Compare")));
  EXPECT_FALSE(shown(QStringLiteral("Export schema diagram")));
  for (QAction* action : menu->actions())
    if (action->text() == QLatin1String("Compare")) action->trigger();
  EXPECT_EQ(compared, 1);
  // Setting the command back to nullptr hides its entry again.
  panel->SetCommand(TConnectionPanel::TCommand::Compare, nullptr);
  EXPECT_FALSE(shown(QStringLiteral("Compare")));
}

TEST_F(TConnectionPanelTest, TheFirstShowingExpandsAndFocusesTheSearchWithTwoConnections) {
  // Runs once with one connection and once with two. The second MakePanel replaces the first
  // panel. The host column width is 200 in both runs, but the search box gets focus only when
  // there are two connections.
  for (const int count : {1, 2}) {
    QList<TStoredConnection> connections{{QStringLiteral("One"), kA}, {QStringLiteral("Two"), kB}};
    MakePanel(connections.mid(0, count));
    EXPECT_EQ(list->Grid().ColWidth(kColHost), 200);
    EXPECT_EQ(panel->focusWidget() == panel->SearchBox(), count == 2) << count;
  }
}

TEST_F(TConnectionPanelTest, CollapsingAndExpanding) {
  MakePanel({{QStringLiteral("One"), kA}});
  QSignalSpy width(panel.get(), &TConnectionPanel::panelWidthRequested);
  QSignalSpy selected(panel.get(), &TConnectionPanel::databaseSelected);
  auto* toolBar = panel->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
  // Unpinned, a reduce asks for kCollapsedWidth with the flag set, and the tool bar stays visible.
  panel->DatabasesGridReduce();
  ASSERT_EQ(width.count(), 1);
  EXPECT_EQ(width.at(0).at(0).toInt(), TConnectionPanel::kCollapsedWidth);
  EXPECT_TRUE(width.at(0).at(1).toBool());
  EXPECT_FALSE(toolBar->isHidden());
  panel->SetPinned(true);
  // Pinned, a reduce asks for the width of the visible columns plus 50, with the flag cleared.
  panel->DatabasesGridReduce();
  EXPECT_EQ(width.at(1).at(0).toInt(), list->VisibleColumnsWidth() + 50);
  EXPECT_FALSE(width.at(1).at(1).toBool());
  // ToolButton1 asks for that same width, gives the host column its 200 pixels and hides the tool
  // bar.
  panel->findChild<QAbstractButton*>(QStringLiteral("ToolButton1"))->click();
  EXPECT_EQ(width.at(2).at(0).toInt(), list->VisibleColumnsWidth() + 50);
  EXPECT_EQ(list->Grid().ColWidth(kColHost), 200);
  EXPECT_TRUE(toolBar->isHidden());
  panel->SetPinned(false);  // unpinning collapses at once
  // Unpinning adds a fourth request, for the collapsed width. None of these steps changes the
  // selected connection.
  EXPECT_EQ(width.count(), 4);
  EXPECT_EQ(width.at(3).at(0).toInt(), TConnectionPanel::kCollapsedWidth);
  EXPECT_EQ(selected.count(), 0);
}

TEST_F(TConnectionPanelTest, ThePasswordIsDrawnMaskedAndInactiveRowsGrey) {
  // Passwords of different lengths: "secret" has 6 characters, "other12" has 7, and the third is
  // empty.
  MakePanel({{QStringLiteral("One"), kA, 1, QStringLiteral("h"), QStringLiteral("mysql"), QStringLiteral("secret")},
             {QStringLiteral("Two"), kB, 1, QStringLiteral("h"), QStringLiteral("mysql"), QStringLiteral("other12")},
             {QStringLiteral("Three"), kC, 1, QStringLiteral("h"), QStringLiteral("mysql"), QString()}});
  const TDrawCellHook hook = DatabasesGridDrawHook(*list, Grid());
  // Paints one cell into a fresh white 120x20 image, so two calls can be compared pixel by pixel.
  // Each call must return true from the hook.
  const auto draw = [&](int col, int row) {
    QImage image(120, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(hook(painter, image.rect(), col, row, TCellDrawState{}));
    return image;
  };
  // The mask has a fixed length: the 6-character "secret" becomes 7 stars.
  EXPECT_EQ(MaskedPassword(QStringLiteral("secret")), QStringLiteral("*******"));
  // The model's text is masked too, not only what is drawn.
  EXPECT_EQ(Grid()->Model()->data(Grid()->Model()->IndexOf(kColPassword, 1)).toString(), QStringLiteral("*******"));
  // Rows 1 and 2 hold passwords of 6 and 7 characters, yet they draw identically. The empty
  // password in row 3 draws differently.
  EXPECT_EQ(draw(kColPassword, 1), draw(kColPassword, 2));  // the length does not show either
  EXPECT_NE(draw(kColPassword, 1), draw(kColPassword, 3));
  const QImage on = draw(kColName, 1);
  // Switching row 1 off changes how its name is drawn, and its On cell then differs from row 2,
  // which is still on.
  list->Grid().SetCell(kColOn, 1, QStringLiteral("0"));
  EXPECT_NE(draw(kColName, 1), on);  // grey text
  EXPECT_NE(draw(kColOn, 1), draw(kColOn, 2));  // the off and the on switch
}
} // namespace
