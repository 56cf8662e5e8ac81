// SPDX-License-Identifier: GPL-3.0-or-later
// "Compare" in the main window: two SQLite files and two MariaDB databases compared table
// by table through the window's own database selection; a switched-off connection is
// compared and stays switched off; nothing of the comparison is logged; a failing or
// cancelled load leaves the window as it was; a "difference" row opens the line comparer
// on both creation scripts.
#include "ui/main/TMain.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/config/ConfStores.h"
#include "foundation/config/TMConf.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TDbConnection.h"
#include "foundation/sql/TDbTask.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "foundation/sql/CommandPace.h"
#include "maintenance/CompareRows.h"
#include "maintenance/widgets/TCompare.h"
#include "maintenance/widgets/TMComparer.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/ScriptedUi.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TMainHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class TMainCompareTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The scripted UI is installed before the window is built, so every dialog and message box the
    // window raises goes to the scripted versions.
    const TScriptedUi ui = InstallScriptedUi();
    dialogs = ui.dialogs;
    boxes = ui.boxes;
    auto c = std::make_unique<TScriptedClipboard>();
    clipboard = c.get();
    Platform().setClipboard(std::move(c));
    Log().Reset();
    main = std::make_unique<TMain>();
    compare = main->Comparer();
  }
  void TearDown() override {
    // Resets the statement-wait and command-breath hooks to empty so that no hook outlives its
    // test.
    SetStatementWaitHook({});
    SetCommandBreathHook({});
    main.reset();
    dbConnection.Close();
    ForgetConnectedParams();
  }

  // A SQLite file made by `statements`, registered under `name`.
  TDb* Sqlite(const QString& name, const QStringList& statements, int active = 1) {
    const QString file = dir.filePath(name + QStringLiteral(".db"));
    auto maker = SqliteRecord(file);
    for (const QString& statement : statements) RunOrFail(*maker, statement);
    return Register(SqliteRecord(file), name, active);
  }
  TDb* Register(std::unique_ptr<TDb> db, const QString& name, int active = 1) {
    // The shared connection is closed and its parameters are forgotten before each new record is
    // added.
    dbConnection.Close();
    ForgetConnectedParams();
    db->name = name;
    db->active = active;
    return main->ConnectionList().AddConnection(std::move(db));
  }
  // Opens the window the way the popup does and picks both connections.
  void CompareRows(int index1, int index2, bool structure = false) {
    QMenu* menu = main->ConnectionPanel()->findChild<QMenu*>(QStringLiteral("pmDatabases"));
    for (QAction* action : menu->actions())
      if (action->text() == QLatin1String("Compare")) {
        ASSERT_TRUE(action->isVisible());
        action->trigger();
      }
    ASSERT_TRUE(compare->isVisible());
    compare->Structure()->setChecked(structure);
    compare->Db1()->setCurrentIndex(index1);
    emit compare->Db1()->activated(index1);
    EXPECT_TRUE(compare->TablesGridView()->isHidden()) << "nothing compared before both have a choice";
    compare->Db2()->setCurrentIndex(index2);
    emit compare->Db2()->activated(index2);
  }
  // Searches data rows from 1, skipping the header row, and returns -1 when the table is absent.
  int RowIndex(const QString& table) {
    const TStringGrid& grid = compare->TablesGrid();
    for (int row = 1; row < grid.RowCount(); ++row)
      if (grid.Cell(kCmpNameCol, row) == table) return row;
    return -1;
  }
  // Joins the first four cells (name, first size, second size, data), for example
  // "common|4096|4096|", or returns "(missing)" when no row has that name.
  QString RowOf(const QString& table) {
    const TStringGrid& grid = compare->TablesGrid();
    for (int row = 1; row < grid.RowCount(); ++row)
      if (grid.Cell(kCmpNameCol, row) == table) return grid.Row(row).mid(0, 4).join(QLatin1Char('|'));
    return QStringLiteral("(missing)");
  }
  // The checks a finished or aborted comparison must leave behind: logging is enabled again, no
  // new log rows were added, the progress bar is hidden and painting is back on.
  void ExpectWindowAsItWas(int logRows) {
    EXPECT_TRUE(Log().canWrite);
    EXPECT_EQ(Log().RowCount(), logRows) << ActivityLogText().toStdString();
    EXPECT_TRUE(compare->ProgressBar()->isHidden());
    EXPECT_TRUE(compare->TablesGridView()->updatesEnabled());
    EXPECT_TRUE(compare->updatesEnabled());
  }

  // `common` is the same on both sides; `changed` gets an extra note column only when withNote is
  // true.
  static QStringList ShopTables(bool withNote) {
    return {QStringLiteral("CREATE TABLE common (id INTEGER PRIMARY KEY, v TEXT)"),
            QStringLiteral("CREATE TABLE changed (id INTEGER") + (withNote ? QStringLiteral(", note TEXT)") : QStringLiteral(")"))};
  }
  // A recursive CTE inserts rows with ids 1 to count, each with a 200-character text value, so the
  // row counts give the tables different sizes.
  static QString Rows(const char* table, int count) {
    return QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                          "INSERT INTO %2 SELECT x, hex(zeroblob(100)) FROM n")
        .arg(count)
        .arg(QLatin1String(table));
  }

  QTemporaryDir dir;
  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
  TScriptedClipboard* clipboard = nullptr;
  std::unique_ptr<TMain> main;
  TCompare* compare = nullptr;
};

TEST_F(TMainCompareTest, TwoSqliteFilesAreListedBySizeWithOneSidedRowsAndCopied) {
  QStringList first = ShopTables(false);
  // "Orders" here and "orders" in the second file differ only by case and are compared as two
  // separate tables.
  first << QStringLiteral("CREATE TABLE Orders (id INTEGER PRIMARY KEY, v TEXT)") << Rows("Orders", 40)
        << QStringLiteral("CREATE TABLE shrink (id INTEGER PRIMARY KEY, v TEXT)") << Rows("shrink", 200)
        << QStringLiteral("CREATE TABLE grow (id INTEGER PRIMARY KEY, v TEXT)") << Rows("grow", 1);
  QStringList second = ShopTables(false);
  second << QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, v TEXT)")
         << QStringLiteral("CREATE TABLE shrink (id INTEGER PRIMARY KEY, v TEXT)") << Rows("shrink", 1)
         << QStringLiteral("CREATE TABLE grow (id INTEGER PRIMARY KEY, v TEXT)") << Rows("grow", 200);
  Sqlite(QStringLiteral("shop"), first);
  Sqlite(QStringLiteral("copy"), second);
  // Row 1 of the connection list is the second connection, which the grid shows in row 2 below its
  // header.
  main->ConnectionList().SelectRow(1);
  CompareRows(0, 1);

  const TStringGrid& grid = compare->TablesGrid();
  EXPECT_FALSE(compare->TablesGridView()->isHidden());
  EXPECT_EQ(grid.Row(0).mid(0, 4), (QStringList{QString(), "shop", "copy", "Data"}));
  // An empty table takes the same size in both files and leaves the data cell blank.
  EXPECT_EQ(RowOf("common"), "common|4096|4096|");
  // More data on the second side is marked with '+' and less with '-'.
  EXPECT_TRUE(RowOf("grow").contains("|+")) << RowOf("grow").toStdString();
  EXPECT_TRUE(RowOf("shrink").contains("|-")) << RowOf("shrink").toStdString();
  EXPECT_TRUE(RowOf("Orders").endsWith("|not found|")) << RowOf("Orders").toStdString();
  EXPECT_TRUE(RowOf("orders").startsWith("orders|not found|"));
  // A table found only on the second side is appended after the first side's tables.
  EXPECT_EQ(grid.Cell(kCmpNameCol, grid.RowCount() - 1), QStringLiteral("orders")) << "appended last";
  // The structure column is hidden unless the structure option was checked.
  EXPECT_FALSE(grid.ColVisible(kCmpStructureCol));
  EXPECT_EQ(main->ConnectionList().Grid().CurrentRow(), 2) << "the second connection stays selected";

  // Clicking the second size header sorts ascending; cells that are not numbers, such as "not
  // found", are skipped by the check.
  compare->TablesGridHeaderClick(kCmpSize2Col);
  qint64 before = -1;
  for (int row = 1; row < grid.RowCount(); ++row) {
    bool number = false;
    const qint64 size = grid.Cell(kCmpSize2Col, row).toLongLong(&number);
    if (!number) continue;
    EXPECT_LE(before, size);
    before = size;
  }
  compare->CopyButton()->click();
  EXPECT_TRUE(clipboard->text().startsWith(QStringLiteral("\tshop\tcopy\tData\r\n")));
  // Four copied columns give three tabs per row, header included, with rows ending in CRLF.
  EXPECT_EQ(clipboard->text().count(QLatin1Char('\t')), 3 * grid.RowCount());
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("Tables has been Copied to Clipboard."));
}

TEST_F(TMainCompareTest, StructureDifferencesOpenTheLineComparerOnBothScripts) {
  Sqlite(QStringLiteral("shop"), ShopTables(false));
  Sqlite(QStringLiteral("copy"), ShopTables(true));
  CompareRows(0, 1, true);
  // With the structure option on, the structure column is shown 100 pixels wide.
  EXPECT_EQ(compare->TablesGrid().ColWidth(kCmpStructureCol), 100);
  const int common = RowIndex("common");
  const int changed = RowIndex("changed");
  ASSERT_GT(common, 0);
  ASSERT_GT(changed, 0);
  EXPECT_EQ(compare->TablesGrid().Cell(kCmpStructureCol, common), QString());
  EXPECT_EQ(compare->TablesGrid().Cell(kCmpStructureCol, changed), kCmpDifference);

  QStringList shownRows;
  bool hideWhitespace = false;
  // The handler records whether whitespace hiding starts checked and every row of the comparer's
  // grid, and returns 0.
  dialogs->handlers.emplace_back([&](QObject* dialog) {
    auto* comparer = qobject_cast<TMComparer*>(dialog);
    if (comparer == nullptr) return 0;
    hideWhitespace = comparer->HideWhitespace()->isChecked();
    for (int row = 0; row < comparer->Grid().RowCount(); ++row) shownRows << comparer->Grid().Row(row).join('|');
    return 0;
  });
  // The log row count is taken just before the double click, so opening the comparer must add no
  // log rows.
  const int logRows = Log().RowCount();
  emit compare->TablesGridView()->cellDoubleClicked(kCmpNameCol, changed);
  EXPECT_EQ(dialogs->dialogsShown, QStringList{QStringLiteral("MComparer")});
  EXPECT_TRUE(hideWhitespace);
  ASSERT_GE(shownRows.size(), 2);
  EXPECT_EQ(shownRows.at(0), QStringLiteral("|shop||copy"));
  EXPECT_TRUE(shownRows.join('\n').contains(QStringLiteral("note"))) << shownRows.join('\n').toStdString();
  ExpectWindowAsItWas(logRows);

  // A table with no difference opens no comparer, so the dialog count stays at one.
  emit compare->TablesGridView()->cellDoubleClicked(kCmpNameCol, common);  // no difference
  EXPECT_EQ(dialogs->dialogsShown.size(), 1);
}

TEST_F(TMainCompareTest, ASwitchedOffConnectionIsComparedOnceAndStaysSwitchedOffUnlogged) {
  TDb* shop = Sqlite(QStringLiteral("shop"), ShopTables(false));
  // The second connection is registered as switched off (active 0).
  TDb* off = Sqlite(QStringLiteral("off"), ShopTables(true), 0);
  main->show();  // the selection loads the first table's data page as well
  main->ConnectionList().SelectRow(1);
  const TTableList* shopTables = shop->tables.get();
  ASSERT_NE(shopTables, nullptr);
  const QString offId = off->id;
  QMap<QString, int> opened;
  const auto before = main->Hooks().databaseOpened;
  // Counts every database opening by name while still calling any hook that was already set.
  main->Hooks().databaseOpened = [&opened, before](TDb& db) {
    ++opened[db.name];
    if (before) before(db);
  };
  const int logRows = Log().RowCount();
  // The config file's text before the comparison; it must come out unchanged, so the switched-off
  // connection is not saved as switched on.
  const QString savedConf = [] {
    QFile file(conf().GetFileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }();
  CompareRows(0, 1, true);

  EXPECT_EQ(opened.value(QStringLiteral("shop")), 1) << "the current row is loaded once as well";
  EXPECT_EQ(opened.value(QStringLiteral("off")), 1);
  // The same table list object remains, so the catalog was not read a second time.
  EXPECT_EQ(shop->tables.get(), shopTables) << "read from the catalog once";
  EXPECT_TRUE(RowOf("changed").startsWith("changed|")) << RowOf("changed").toStdString();
  EXPECT_FALSE(RowOf("changed").contains("not found"));
  EXPECT_EQ(off->active, 0);
  EXPECT_FALSE(main->ConnectionList().RowActive(2));
  QFile file(conf().GetFileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), savedConf);
  ExpectWindowAsItWas(logRows);
  // The selection ends on the switched-off connection, chosen as the second side.
  EXPECT_EQ(main->ConnectionList().GetSelectedDb()->id, offId);
}

TEST_F(TMainCompareTest, AConnectionThatFailsToLoadLeavesTheWindowAsItWas) {
  Sqlite(QStringLiteral("shop"), ShopTables(false));
  QFile bad(dir.filePath(QStringLiteral("bad.db")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // 4096 bytes of 'x' are not a valid SQLite file, so loading this connection fails.
  bad.write(QByteArray(4096, 'x'));
  bad.close();
  Register(SqliteRecord(bad.fileName()), QStringLiteral("bad"));
  main->ConnectionList().SelectRow(1);
  main->DatabasesGridClick();
  const int logRows = Log().RowCount();
  // Earlier boxes are cleared, so the count below covers only this comparison.
  boxes->shown.clear();
  CompareRows(0, 1);
  EXPECT_EQ(boxes->shown.size(), 1) << "the selection's own error box";
  // The failed side lists no tables, so each table of the other side shows "not found".
  EXPECT_TRUE(RowOf("common").endsWith("|not found|"));
  ExpectWindowAsItWas(logRows);
}

TEST_F(TMainCompareTest, CancelInASlowCatalogReadEndsTheComparison) {
  Sqlite(QStringLiteral("shop"), ShopTables(false));
  // A 512-byte page size and 40000 rows of 400-byte blobs make the dbstat size read slow enough
  // for the 5 ms timer to catch it while it runs.
  TDb* slow = Sqlite(QStringLiteral("slow"), {QStringLiteral("PRAGMA page_size = 512"), QStringLiteral("VACUUM"), QStringLiteral("CREATE TABLE big (b BLOB)"),
                                  QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                                 "WHERE x < 40000) INSERT INTO big SELECT zeroblob(400) FROM n")});
  main->ConnectionList().SelectRow(1);
  slow->tables.reset();  // registering it loaded them: the comparison reads them anew
  const int logRows = Log().RowCount();
  TStatementProgress::Install();
  // Cancel as the progress window's button does, as soon as the size read runs.
  bool cancelled = false;
  QTimer cancel;
  // Cancels at most once, and only while the running task's text mentions dbstat; `cancelled` is
  // set only when the cancel was actually sent.
  QObject::connect(&cancel, &QTimer::timeout, [&cancelled] {
    const std::shared_ptr<TDbTask> task = dbConnection.RunningTask();
    if (cancelled || !task || !task->What().contains(QStringLiteral("dbstat"))) return;
    cancelled = dbConnection.Cancel() == TCancelOutcome::Sent;
  });
  cancel.start(5);
  CompareRows(0, 1);
  cancel.stop();
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(RowOf("common").endsWith("|not found|"));
  // The cancelled side's tables are not listed at all.
  EXPECT_EQ(RowOf("big"), "(missing)") << "no table list is read in place of the cancelled one";
  ExpectWindowAsItWas(logRows);
}

TEST_F(TMainCompareTest, TwoMariaDbDatabasesShowSizesAndTheAddedColumn) {
  KESTREL_REQUIRE_MARIADB(server);
  // Two fresh databases on the same server that differ only in the note column of `changed`.
  TFreshMariaDb one(server);
  TFreshMariaDb two(server);
  for (TFreshMariaDb* fresh : {&one, &two}) {
    RunOrFail(*fresh->record, "CREATE TABLE same (id INT PRIMARY KEY, v VARCHAR(20))");
    RunOrFail(*fresh->record, fresh == &one ? "CREATE TABLE changed (id INT PRIMARY KEY)"
                                            : "CREATE TABLE changed (id INT PRIMARY KEY, note VARCHAR(20))");
  }
  Register(MariaDbRecord(server, one.name), QStringLiteral("one"));
  Register(MariaDbRecord(server, two.name), QStringLiteral("two"));
  CompareRows(0, 1, true);
  const TStringGrid& grid = compare->TablesGrid();
  // A header row and the two tables.
  ASSERT_EQ(grid.RowCount(), 3);
  for (int row = 1; row <= 2; ++row) {
    bool number = false;
    grid.Cell(kCmpSize1Col, row).toLongLong(&number);
    EXPECT_TRUE(number) << grid.Row(row).join('|').toStdString();
    grid.Cell(kCmpSize2Col, row).toLongLong(&number);
    EXPECT_TRUE(number) << grid.Row(row).join('|').toStdString();
    const bool isChanged = grid.Cell(kCmpNameCol, row) == QLatin1String("changed");
    EXPECT_EQ(grid.Cell(kCmpStructureCol, row), isChanged ? kCmpDifference : QString()) << grid.Row(row).join('|').toStdString();
  }
  // The test does not rely on row order and finds the `changed` row by name.
  const int changed = grid.Cell(kCmpNameCol, 1) == QLatin1String("changed") ? 1 : 2;
  QString header;
  QString lines;
  dialogs->handlers.emplace_back([&](QObject* dialog) {
    auto* comparer = qobject_cast<TMComparer*>(dialog);
    if (comparer == nullptr) return 0;
    header = comparer->Grid().Row(0).join('|');
    for (int row = 1; row < comparer->Grid().RowCount(); ++row) lines += comparer->Grid().Row(row).join('|') + '\n';
    return 0;
  });
  emit compare->TablesGridView()->cellDoubleClicked(kCmpNameCol, changed);
  EXPECT_EQ(header, QStringLiteral("|one||two"));
  // MariaDB's creation script quotes column names with backticks.
  EXPECT_TRUE(lines.contains(QStringLiteral("`note`"))) << lines.toStdString();
}
} // namespace
