// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's analysis commands on a SQLite file: "Show join in Data" from both key
// grids, rows with no match of a virtual key, the join query, "Variability of columns",
// "Check for Changes - New Records", the connection string and F6 of the filter editor.
#include "ui/main/DemoShopWindow.h"

#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/connlist/TConnectionList.h"
#include "data/RelationFilters.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "query/widgets/TsqlMemo2.h"
#include "support/ScriptedUi.h"
#include "support/TestText.h"
#include "ui/main/QueryTabPage.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TQueriesAnalyzePage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {
// Builds on the demo shop window with two tables joined by a two-column virtual key: parents keyed
// on (a, b), and kids pointing at it through (pa, pb).
class AnalysisCommandsTest : public TDemoShopWindowTest {
protected:
  void SetUp() override {
    TDemoShopWindowTest::SetUp();
    // The scripted file dialogs and desktop are kept so tests can queue file answers and read what
    // was shown in the file manager.
    const TScriptedFiles seams = InstallScriptedFiles();
    files = seams.files;
    desktop = seams.desktop;
    // The virtual-key tables must exist before the inserts into _fake_fk and _fake_fk_ref below.
    db->createFakeTables();
    // Kid 12 has (2, 1), which matches no parent, while kids 10, 11 and 13 match p11, p12 and p22.
    for (const char* statement :
         {"CREATE TABLE parents (name TEXT, a INT, b INT, PRIMARY KEY (a, b))", "CREATE TABLE kids (id INTEGER PRIMARY KEY, pa INT, pb INT)",
          "CREATE INDEX ix_kids_parent ON kids (pa, pb)",
          "INSERT INTO parents VALUES ('p11', 1, 1), ('p12', 1, 2), ('p22', 2, 2)",
          "INSERT INTO kids VALUES (10, 1, 1), (11, 1, 2), (12, 2, 1), (13, 2, 2)",
          "INSERT INTO _fake_fk (`table`, ref_table) VALUES ('kids', 'parents')",
          ("INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) "
           "SELECT max(id), 'pa', 'a' FROM _fake_fk UNION ALL SELECT max(id), 'pb', 'b' FROM _fake_fk")})
      RunOrFail(*db, QString::fromLatin1(statement));
    // Refreshing reloads the tables so the new ones and the virtual key appear in the grids.
    main->RefreshTables(true);
  }
  TTablePages* Pages() const { return main->TablesPage()->Pages(); }
  TDataPage* Data() const { return main->DataPage(); }
  // The master grid's first column over its loaded rows.
  QStringList MasterIds() const {
    QStringList ids;
    const TStringGrid& grid = Data()->DataGrid();
    // Row 0 is the header; only rows whose first cell is "." count as master rows, and their id is
    // in column 1.
    for (int r = 1; r < grid.RowCount(); ++r)
      if (grid.Cell(0, r) == QLatin1String(".")) ids << grid.Cell(1, r);
    return ids;
  }
  QString LastQueryTab() const {
    const TQueryTabs* tabs = main->QueryTabs();
    // An empty string when there is no query tab; otherwise the editor text of the tab with the
    // last number.
    return tabs->Numbers().isEmpty() ? QString() : tabs->Tab(tabs->Numbers().last())->EditorText();
  }
  // Opens a key grid's menu on its only key, as a right click does.
  void OpenKeyMenu(TSchemaMenu menu) {
    // FkTo lists keys pointing at the table, FkFrom those leaving it; row 1 is the first key under
    // the header.
    TStringGrid& keys = menu == TSchemaMenu::FkTo ? Pages()->FkToGrid() : Pages()->FkFromGrid();
    ASSERT_GE(keys.RowCount(), 2);
    keys.SetCurrent(1, 1);
    // Preparing must succeed for the current key; showing and hiding the menu then passes through
    // the popup as a right click would.
    ASSERT_TRUE(main->PrepareSchemaPopup(menu));
    main->SchemaPopup(menu)->popup(QPoint(0, 0));
    main->SchemaPopup(menu)->hide();
  }

  TScriptedFileDialogs* files = nullptr;
  TScriptedDesktop* desktop = nullptr;
};

TEST_F(AnalysisCommandsTest, ShowJoinFromBothGridsAndRowsWithNoMatch) {
  main->SelectTable(QStringLiteral("kids"));
  // Column 5 of the from-grid holds the key's name, used to look up its TFk.
  const TFk* fk = db->GetFkByName(Pages()->FkFromGrid().Cell(5, 1));
  ASSERT_NE(fk, nullptr);
  OpenKeyMenu(TSchemaMenu::FkFrom);
  // The action's caption names both tables and the key's constraint in parentheses.
  EXPECT_EQ(main->SchemaPopup(TSchemaMenu::FkFrom)->Action(TSchemaItem::SelectNoMatch)->text(),
            QStringLiteral("Select rows from kids with no match in parents (") + fk->constraint + QLatin1Char(')'));
  main->RunSchemaItem(TSchemaItem::ShowJoin);
  // ShowJoin only writes the filter; the grid still holds all four kids, newest first, until
  // Execute runs.
  EXPECT_EQ(Data()->SqlData()->text(), ShowJoinFilter(*db, *fk, false));
  EXPECT_EQ(MasterIds(), QStringList({"13", "12", "11", "10"}));  // not run
  Data()->btnExecuteClick();
  // Kid 12 drops out because its (2, 1) has no parent.
  EXPECT_EQ(MasterIds(), QStringList({"13", "11", "10"}));

  main->RunSchemaItem(TSchemaItem::SelectNoMatch);
  // The no-match command runs at once and leaves just kid 12.
  EXPECT_EQ(MasterIds(), QStringList{"12"});

  main->SelectTable(QStringLiteral("parents"));
  // p33 is added so the join from the parents' side must leave it out, since no kid points at (3,
  // 3).
  RunOrFail(*db, QStringLiteral("INSERT INTO parents VALUES ('p33', 3, 3)"));
  OpenKeyMenu(TSchemaMenu::FkTo);
  main->RunSchemaItem(TSchemaItem::ShowJoin);
  EXPECT_EQ(Data()->SqlData()->text(), ShowJoinFilter(*db, *fk, true));
  Data()->btnExecuteClick();
  // With the true flag the filter is built from the referenced side: only parents with a matching
  // kid remain.
  EXPECT_EQ(MasterIds(), QStringList({"p22", "p12", "p11"}));
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(AnalysisCommandsTest, JoinQueryAndVariabilityOpenInQueryTabs) {
  main->SelectTable(QStringLiteral("parents"));
  QComboBox* relations = Data()->cbbFks();
  // The relations box entry starting with "kids" picks the detail table for the master.
  const int entry = relations->findText(QStringLiteral("kids"), Qt::MatchStartsWith);
  ASSERT_GE(entry, 0);
  relations->setCurrentIndex(entry);
  Data()->cbbFksSelect();
  // The filter's bare column names come back prefixed with the master alias m in the join query.
  Data()->SqlData()->setText(QStringLiteral("name = 'p12' OR a = 2"));
  Data()->btnExecuteClick();
  Data()->DataGrid().SetCurrent(1, 1);  // a master row: the detail grid follows the key
  ASSERT_EQ(Data()->dataDetail().TableName(), QStringLiteral("kids"));
  main->JoinQueryClick();
  const QString join = LastQueryTab();
  EXPECT_TRUE(join.startsWith(QStringLiteral("SELECT d.* FROM `parents` m INNER JOIN `kids` d ON d.`pa` = m.`a` AND d.`pb` = m.`b` "
                                             "WHERE m.name = 'p12' OR m.a = 2")))
      << join.toStdString();
  // 13 and 11 are the kids of p22 and p12, listed in the master's descending order.
  EXPECT_EQ(FirstColumn(*db, join), QStringLiteral("13|11"));  // in the master's order

  main->SelectTable(QStringLiteral("kids"));
  TStringGrid& indexes = Pages()->IndexesGrid();
  int row = -1;
  // Finds the row of ix_kids_parent by the name in column 1; row stays -1 and the assertion fails
  // if it is absent.
  for (int r = 1; r < indexes.RowCount(); ++r)
    if (indexes.Cell(1, r) == QLatin1String("ix_kids_parent")) row = r;
  ASSERT_GE(row, 1);
  indexes.SetCurrent(1, row);
  // Variability counts distinct values of each column of the selected index, pa and pb, in one
  // query on kids.
  main->RunSchemaItem(TSchemaItem::ColumnVariability);
  EXPECT_EQ(LastQueryTab(), QStringLiteral("select 'count of distinct:' as fnc, count(distinct `pa`) as `pa`, "
                                           "count(distinct `pb`) as `pb` from `kids`"));
}

TEST_F(AnalysisCommandsTest, NewRecordsFollowTheGreatestKeyThenTheProfiler) {
  auto& dialogs = dynamic_cast<TScriptedDialogs&>(Platform().dialogs());
  RunOrFail(*db, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"));
  RunOrFail(*db, QStringLiteral("CREATE TABLE pair (a INT, b INT, PRIMARY KEY (a, b))"));
  RunOrFail(*db, QStringLiteral("CREATE TABLE empty_t (id INTEGER PRIMARY KEY)"));
  // Ten rows make 10 the greatest key; compared as text, "9" would win, and the expected filter
  // shows it does not.
  for (int id = 1; id <= 10; ++id) RunOrFail(*db, QStringLiteral("INSERT INTO t VALUES (%1)").arg(id));
  RunOrFail(*db, QStringLiteral("INSERT INTO pair VALUES (4, 9), (4, 10)"));
  main->RefreshTables(true);

  main->SelectTable(QStringLiteral("t"));
  // The filter asks for keys above the current maximum, newest first; no row matches yet, and one
  // dialog is then shown.
  main->CheckNewRecords();
  EXPECT_EQ(Data()->SqlData()->text(), QStringLiteral("`id` > '10' ORDER BY `id` DESC"));  // 10, not the text maximum "9"
  EXPECT_TRUE(MasterIds().isEmpty());
  EXPECT_EQ(dialogs.dialogsShown.size(), 1);  // then "Check for Changes"
  RunOrFail(*db, QStringLiteral("INSERT INTO t VALUES (11), (12)"));
  Data()->btnExecuteClick();
  // After two inserts, Execute with the same filter shows only the new rows.
  EXPECT_EQ(MasterIds(), QStringList({"12", "11"}));

  main->SelectTable(QStringLiteral("pair"));
  main->CheckNewRecords();
  // For a two-column key the leading column is fixed at the greatest row's value and only the last
  // must exceed its own: rows (4, 9) and (4, 10) give a = 4 AND b > 10.
  EXPECT_EQ(Data()->SqlData()->text(), QStringLiteral("`a` = '4' AND `b` > '10' ORDER BY `a` DESC , `b` DESC"));

  main->SelectTable(QStringLiteral("empty_t"));
  const QString before = Data()->SqlData()->text();
  main->CheckNewRecords();
  // An empty table has no greatest key: the filter stays as it was and no further dialog opens, so
  // the count is still 2.
  EXPECT_EQ(Data()->SqlData()->text(), before);  // nothing
  EXPECT_EQ(dialogs.dialogsShown.size(), 2);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(AnalysisCommandsTest, ConnectionStringRoundTripsThroughPaste) {
  // The string is put on the clipboard and one message says so.
  main->ExportConnectionString();
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Connection string has been Copied to Clipboard."));
  QString text = clipboard->text();
  // Lines are separated by CR LF; this SQLite connection carries an empty password line.
  EXPECT_TRUE(text.split(QStringLiteral("\r\n")).contains(QStringLiteral("password=")));  // SQLite, no password
  const QString newId = QStringLiteral("{12345678-0000-0000-0000-00000000ABCD}");
  // Swapping the id lets the pasted connection be told apart from the original in the list.
  text.replace(db->id, newId);
  ASSERT_TRUE(main->ConnectionPanel()->PasteConnectionString(text));
  TDb* pasted = nullptr;
  // Scans the connection grid from row 1 for the entry with the new id; the next loop finds the
  // other one.
  for (int r = 1; r < main->ConnectionList().Grid().RowCount(); ++r)
    if (TDb* candidate = main->ConnectionList().GetDbByRow(r); candidate && candidate->id == newId) pasted = candidate;
  ASSERT_NE(pasted, nullptr);
  TDb* shop = nullptr;
  for (int r = 1; r < main->ConnectionList().Grid().RowCount(); ++r)
    if (TDb* candidate = main->ConnectionList().GetDbByRow(r); candidate && candidate->id != newId) shop = candidate;
  ASSERT_NE(shop, nullptr);
  // Each field carried by the string comes back equal on the pasted entry.
  EXPECT_EQ(pasted->name, shop->name);
  EXPECT_EQ(pasted->hostIp, shop->hostIp);
  EXPECT_EQ(pasted->driverId, shop->driverId);
  EXPECT_EQ(pasted->user, shop->user);
  EXPECT_EQ(pasted->password, shop->password);
  EXPECT_EQ(pasted->database, shop->database);
}

TEST_F(AnalysisCommandsTest, F6WritesTheFilterShowsItAndReportsAFailure) {
  // The slash in the table name tests how the proposed file name is formed.
  RunOrFail(*db, QStringLiteral("CREATE TABLE `a/b` (id INTEGER PRIMARY KEY)"));
  main->RefreshTables(true);
  main->SelectTable(QStringLiteral("a/b"));
  EXPECT_EQ(Data()->ExportFilterAction()->shortcut(), QKeySequence(Qt::Key_F6));
  Data()->SqlData()->setText(QStringLiteral("id > 0 -- žltý kôň"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("filter.sql"));
  // The question is answered Yes and the file dialog returns `path`.
  boxes->queueAnswer(mrYes);
  files->answers.push_back({path});
  ASSERT_TRUE(Data()->ExportFilterToFile());
  EXPECT_EQ(boxes->shown.last().text, QStringLiteral("Do you want to save a/b to file?"));
  // The slash is percent-encoded in the proposed name, so it does not become a folder.
  EXPECT_EQ(files->proposedNames, QStringList{QStringLiteral("a%2Fb.sql")});  // stays in the folder
  // The filter is saved as UTF-8 with its non-ASCII comment intact.
  EXPECT_EQ(QString::fromUtf8(ReadAll(path)), QStringLiteral("id > 0 -- žltý kôň"));
  EXPECT_EQ(desktop->shownInFileManager, QStringList{path});

  boxes->queueAnswer(mrYes);
  // A path inside a folder that does not exist makes the write fail: the export returns false, an
  // IO error message is shown, and the file manager is not opened again.
  files->answers.push_back({dir.filePath(QStringLiteral("missing/filter.sql"))});
  EXPECT_FALSE(Data()->ExportFilterToFile());
  EXPECT_TRUE(boxes->shown.last().text.startsWith(QStringLiteral("IO error - ")));
  EXPECT_EQ(desktop->shownInFileManager.size(), 1);  // nothing more shown
}

TEST_F(AnalysisCommandsTest, QueriesAnalyzeShowsOnlyForServersThatCanBeSampled) {
  QTabWidget* pages = main->MainPages();
  // The analyze tab is hidden for this SQLite connection.
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(main->AnalyzePage())));  // SQLite
}
} // namespace
