// SPDX-License-Identifier: GPL-3.0-or-later
// The query tab as the user meets it, without a screen: typing SQL and pressing F5 shows the
// rows, parameters are asked for before anything runs, and the buttons, the history and
// saving to a file do what their captions say.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"
#include "query/widgets/TqueryTab.h"

#include "catalog/TDb.h"
#include "data/widgets/Tgotof.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "query/TParameter.h"
#include "query/widgets/TsqlMemo2.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// SQLite table t has two rows, and the second has a NULL v. The caption is the name used in the
// save question. The tab is sized and shown because the tests drive it with key clicks and focus.
class TqueryTabTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ParameterList().Clear();
    record = SqliteRecord(dir.filePath(QStringLiteral("tab.db")));
    RunOrFail(*record, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
    RunOrFail(*record, QStringLiteral("INSERT INTO t VALUES (1, 'a'), (2, NULL)"));
    tab = std::make_unique<TqueryTab>(nullptr, record.get());
    tab->SetCaption(QStringLiteral("Query 1"));
    tab->resize(900, 600);
    tab->show();
  }
  void TearDown() override {
    // The tab goes before the global parameter list is cleared and before the base teardown.
    tab.reset();
    ParameterList().Clear();
    TLiveCatalogTest::TearDown();
  }
  // In this grid, row 0 holds column names and data columns start at 1. Cell(2, 1) is v of the
  // first row.
  TStringGrid& Grid() { return *tab->QueryGrid->Grid(); }
  // Focus is set first so the key clicks land in the editor as typing.
  void Type(const char* text) {
    tab->SqlQuery->setFocus();
    QTest::keyClicks(tab->SqlQuery, text);
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> record;
  std::unique_ptr<TqueryTab> tab;
};

TEST_F(TqueryTabTest, TypingAndF5ShowsTheRows) {
  EXPECT_TRUE(tab->QueryGrid->isHidden());
  // ComboBox1 stays hidden for SQLite.
  EXPECT_TRUE(tab->ComboBox1->isHidden());
  EXPECT_TRUE(tab->SqlQuery->objectName().startsWith(QStringLiteral("SqlQuery")));
  Type("SELECT id, v FROM t ORDER BY id");
  QTest::keyClick(tab->SqlQuery, Qt::Key_F5);
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Rows);
  EXPECT_FALSE(tab->QueryGrid->isHidden());
  EXPECT_EQ(Grid().Cell(1, 0), QStringLiteral("id"));
  EXPECT_EQ(Grid().Cell(2, 1), QStringLiteral("a"));
  // NULL is shown as nullV, not as an empty cell.
  EXPECT_EQ(Grid().Cell(2, 2), nullV);
  // The model has one row fewer than the grid because the grid's header row is not counted.
  EXPECT_EQ(tab->QueryGrid->model()->rowCount(), Grid().RowCount() - 1);
  EXPECT_FALSE(tab->lblQueryInfo->text().isEmpty());
  ASSERT_EQ(tab->QueryHistory->count(), 1);
  EXPECT_EQ(tab->QueryHistory->itemText(0), QStringLiteral("SELECT id, v FROM t ORDER BY id"));
}

TEST_F(TqueryTabTest, CtrlCInTheGridCopiesTheCellAndNullAsNothing) {
  auto clipboard = std::make_unique<TScriptedClipboard>();
  TScriptedClipboard* clip = clipboard.get();
  Platform().setClipboard(std::move(clipboard));
  // The scripted clipboard receives Ctrl+C from the grid. For the NULL cell at (2, 2) it gets an
  // empty string, not the nullV text.
  tab->SetSql(QStringLiteral("SELECT id, v FROM t ORDER BY id"));
  tab->Button5->click();
  Grid().SetCurrent(2, 1);
  QTest::keyClick(tab->QueryGrid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clip->text(), QStringLiteral("a"));
  Grid().SetCurrent(2, 2);
  QTest::keyClick(tab->QueryGrid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clip->text(), QString());
}

TEST_F(TqueryTabTest, F5InTheGridRunsAgainAndCtrlGGoesToTheChosenColumn) {
  tab->SetSql(QStringLiteral("SELECT id, v FROM t ORDER BY id"));
  tab->Button5->click();
  // The row is added behind the tab's back, so only a real rerun can show it.
  RunOrFail(*record, QStringLiteral("INSERT INTO t VALUES (3, 'c')"));
  QTest::keyClick(tab->QueryGrid, Qt::Key_F5);
  // Four rows are expected: the header plus three records, and the new 'c' is in row 3.
  EXPECT_EQ(Grid().RowCount(), 4);
  EXPECT_EQ(Grid().Cell(2, 3), QStringLiteral("c"));

  auto scripted = std::make_unique<TScriptedDialogs>();
  TScriptedDialogs* dialogs = scripted.get();
  Platform().setDialogs(std::move(scripted));
  // The handler stands in for the user of the Ctrl+G finder: it picks the second entry and
  // accepts, so the current column moves to 2 while the row stays at 2.
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* finder = qobject_cast<Tgotof*>(object);
    finder->list->setCurrentRow(1);  // "v"
    return static_cast<int>(QDialog::Accepted);
  });
  Grid().SetCurrent(1, 2);
  QTest::keyClick(tab->QueryGrid, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(Grid().Col(), 2);
  EXPECT_EQ(Grid().CurrentRow(), 2);
}

TEST_F(TqueryTabTest, AnUnfilledParameterIsListedThenTheFilledValueRuns) {
  Type("SELECT v FROM t WHERE id = :id");
  // The queued mrOk answers the "Fill parameters." box. The first click lists the parameter and
  // runs nothing.
  boxes->queueAnswer(mrOk);
  tab->Button5->click();
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::FillParameters);
  ASSERT_FALSE(tab->ParamList->isHidden());
  ASSERT_EQ(tab->ParamList->rowCount(), 1);
  EXPECT_EQ(tab->ParamList->item(0, 0)->text(), QStringLiteral(":id"));
  EXPECT_EQ(tab->ParamList->horizontalHeaderItem(0)->text(), QStringLiteral("Parameter"));
  EXPECT_EQ(tab->ParamList->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Fill parameters."));

  // Editing the value cell strips the quotes both in ParamRows and in the cell itself.
  tab->ParamList->item(0, 1)->setText(QStringLiteral("'1'"));  // the quotes come off
  EXPECT_EQ(tab->ParamRows()[0].value, QStringLiteral("1"));
  EXPECT_EQ(tab->ParamList->item(0, 1)->text(), QStringLiteral("1"));
  // With :id filled as 1, the second click runs and returns the row whose v is 'a'.
  tab->Button5->click();
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Rows);
  EXPECT_EQ(Grid().Cell(1, 1), QStringLiteral("a"));
}

TEST_F(TqueryTabTest, FormatClearAndTheHistory) {
  tab->SetSql(QStringLiteral("select v -- the value\r\nfrom t where id = 1"));
  // Button8 formats the text: WHERE moves to its own line with CRLF, and the line comment stays in
  // place.
  tab->Button8->click();
  EXPECT_EQ(tab->Sql(), QStringLiteral("select v -- the value\r\nfrom t\r\nwhere id = 1"));
  tab->Button5->click();
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Rows);
  // Button6 clears the editor, but the history keeps the formatted text that ran, and selecting
  // entry 0 brings it back.
  tab->Button6->click();
  EXPECT_EQ(tab->Sql(), QString());
  ASSERT_EQ(tab->QueryHistory->count(), 1);
  tab->QueryHistorySelect(0);
  EXPECT_EQ(tab->Sql(), QStringLiteral("select v -- the value\r\nfrom t\r\nwhere id = 1"));
}

TEST_F(TqueryTabTest, AStatementWithoutRowsHidesTheGrid) {
  tab->SetSql(QStringLiteral("SELECT * FROM t"));
  tab->Button5->click();
  EXPECT_FALSE(tab->QueryGrid->isHidden());
  tab->SetSql(QStringLiteral("UPDATE t SET v = 'b' WHERE id = 2"));
  tab->Button5->click();
  // The UPDATE returns no rows, so the outcome is Executed and the grid from the earlier SELECT is
  // hidden.
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Executed);
  EXPECT_TRUE(tab->QueryGrid->isHidden());
  // Reading the table back directly shows that the change was written.
  EXPECT_EQ(FirstColumn(*record, QStringLiteral("SELECT v FROM t WHERE id = 2")), QStringLiteral("b"));
}

TEST_F(TqueryTabTest, SavingAsksWritesTheFileAndShowsItInTheFileManager) {
  auto files = std::make_unique<TScriptedFileDialogs>();
  TScriptedFileDialogs* fileDialogs = files.get();
  Platform().setFileDialogs(std::move(files));
  auto desktop = std::make_unique<TScriptedDesktop>();
  TScriptedDesktop* shown = desktop.get();
  Platform().setDesktop(std::move(desktop));
  const QString path = dir.filePath(QStringLiteral("saved.sql"));
  // The scripted file dialog answers with path, and mrYes answers the save question.
  fileDialogs->answers.push_back({path});
  boxes->queueAnswer(mrYes);
  tab->SetSql(QStringLiteral("SELECT 1\r\nFROM t"));
  tab->File1->trigger();
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Do you want to save Query 1 to file?"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds the editor text byte for byte, CRLF included.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("SELECT 1\r\nFROM t"));
  EXPECT_EQ(shown->shownInFileManager, QStringList{path});

  boxes->queueAnswer(mrNo);  // "No": nothing is asked or written
  tab->File1->trigger();
  // captionsShown still has one entry, so the second save opened no file dialog.
  EXPECT_EQ(fileDialogs->captionsShown.size(), 1);
}
} // namespace
