// SPDX-License-Identifier: GPL-3.0-or-later
// The "Data" page on real databases: the "execute" rules, the assistant's repair of a
// failing filter, and the detail grid that follows both kinds of relation.
#include "ui/main/TDataPage.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"

#include "catalog/TDb.h"
#include "foundation/config/AiSettings.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "platform/real/SystemClock.h"
#include "query/widgets/TsqlMemo2.h"

#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// The first column of every data row of a grid, joined by "|".
QString GridIds(const TStringGrid& grid) {
  // Rows marked "." in column 0 count as data rows; the value taken is the id in column 1.
  QStringList ids;
  for (int row = 1; row < grid.RowCount(); ++row)
    if (grid.Cell(0, row) == QLatin1String(".")) ids << grid.Cell(1, row);
  return ids.join(QLatin1Char('|'));
}

// Returns the grid row whose column 1 equals id, or -1 when there is none. Callers pass the result
// straight to SetCurrent.
int RowOf(const TStringGrid& grid, const QString& id) {
  for (int row = 1; row < grid.RowCount(); ++row)
    if (grid.Cell(1, row) == id) return row;
  return -1;
}

class TDataPageTest : public TLiveCatalogTest {
protected:
  // The same schema on every engine: t for the filter, orders and items for the relation.
  // The relation is a real key on MySQL, and on SQLite when realKey.
  void CreateSchema(TDb& db, bool mySql, bool realKey = false) {
    // MySQL reads a backslash as an escape, so the backslash is doubled there, while SQLite keeps
    // it as written. Both engines end up storing O'Brien\x, as the check at 774 confirms.
    const char* tricky = mySql ? "'O''Brien\\\\x'" : "'O''Brien\\x'";
    Run(db, {"CREATE TABLE t (id INT PRIMARY KEY, x INT, b VARCHAR(10))",
             "INSERT INTO t VALUES (1, 1, 'c'), (2, 1, 'a'), (3, 2, 'b')",
             "CREATE TABLE orders (id INT PRIMARY KEY, code VARCHAR(40) UNIQUE)"});
    // Order 2 and items 11 and 12 share this tricky code, so the detail query's quoting of a quote
    // and a backslash is tested on real rows.
    RunOrFail(db, QStringLiteral("INSERT INTO orders VALUES (1, 'plain'), (2, %1), (3, 'O''Brien')").arg(QLatin1String(tricky)));
    // Only this branch declares a real key. Without it, items has no constraint, and the SQLite
    // fixture records the relation in the _fake_fk tables instead.
    if (mySql || realKey) {
      Run(db, {"CREATE TABLE items (id INT PRIMARY KEY, order_code VARCHAR(40), CONSTRAINT fk_items_orders FOREIGN KEY "
               "(order_code) REFERENCES orders (code))"});
    } else {
      Run(db, {"CREATE TABLE items (id INT PRIMARY KEY, order_code VARCHAR(40))"});
    }
    RunOrFail(db, QStringLiteral("INSERT INTO items VALUES (10, 'plain'), (11, %1), (12, %1), (13, 'O''Brien')").arg(QLatin1String(tricky)));
  }

  TTable* Table(TDb& db, const char* name) {
    TTable* table = db.GetTableByName(QString::fromLatin1(name));
    EXPECT_NE(table, nullptr) << name;
    return table;
  }

  // "execute" with the filter editor's text; returns the statement the master loaded.
  QString Execute(TDataPage& page, const QString& filter) {
    page.SqlData()->setText(filter);
    page.btnExecuteClick();
    return page.dataMaster().actualQuery;
  }

  void CheckExecuteRules(TDb& db) {
    TDataPage page;
    page.SetTable(&db, Table(db, "t"));
    // A leading WHERE is removed from the filter and the trailing ";" stays in the editor, but the
    // statement sent has no semicolon. The default id DESC order keeps the x=1 rows as 2 then 1.
    EXPECT_EQ(Execute(page, QStringLiteral("WHERE x=1;")), QStringLiteral("SELECT * FROM `t` WHERE x=1 ORDER BY `id` DESC "));
    EXPECT_EQ(page.SqlData()->text(), QStringLiteral("x=1;"));
    EXPECT_EQ(GridIds(page.DataGrid()), QStringLiteral("2|1"));
    // A filter that is only an ORDER BY gets "WHERE 1=1" and replaces the default order: b = a, b,
    // c gives ids 2, 3, 1.
    EXPECT_EQ(Execute(page, QStringLiteral("ORDER BY b")), QStringLiteral("SELECT * FROM `t` WHERE 1=1 ORDER BY b"));
    EXPECT_EQ(GridIds(page.DataGrid()), QStringLiteral("2|3|1"));
    // An ORDER BY after a line break is the filter's own: no second ordering.
    EXPECT_EQ(Execute(page, QStringLiteral("x=1\r\nORDER BY b")), QStringLiteral("SELECT * FROM `t` WHERE x=1 ORDER BY b"));
    EXPECT_EQ(GridIds(page.DataGrid()), QStringLiteral("2|1"));
    EXPECT_TRUE(boxes->shown.isEmpty());
  }

  void CheckDetail(TDb& db, const QString& constraint) {
    TDataPage page;
    page.SetTable(&db, Table(db, "orders"));
    // On orders the incoming relation is listed as "items (constraint)"; on items, at 647, the
    // outgoing one is listed as ":order_code (constraint)".
    const int incoming = page.cbbFks()->findText(QStringLiteral("items (") + constraint + QLatin1Char(')'));
    ASSERT_GE(incoming, 0);
    EXPECT_FALSE(page.DetailShown());  // no relation chosen yet
    page.cbbFks()->setCurrentIndex(incoming);
    page.cbbFksSelect();
    EXPECT_TRUE(page.DetailShown());
    QSignalSpy loads(&page.dataDetail(), &TData::loaded);
    // Order 2 has code O'Brien\x, so its items are 12 and 11.
    page.DataGrid().SetCurrent(1, RowOf(page.DataGrid(), QStringLiteral("2")));
    page.DataGridClick();
    page.DataGridClick();  // the same row again: the statement did not change
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(page.dataDetail().TableName(), QStringLiteral("items"));
    EXPECT_EQ(GridIds(page.DataGridDetail()), QStringLiteral("12|11"));
    // Only moving the current row, with no DataGridClick, reloads the detail: order 3 gives item
    // 13, and the load count reaches 2.
    page.DataGrid().SetCurrent(1, RowOf(page.DataGrid(), QStringLiteral("3")));
    EXPECT_EQ(GridIds(page.DataGridDetail()), QStringLiteral("13"));
    EXPECT_EQ(loads.count(), 2);

    // The other way: from an item to its order.
    page.SetTable(&db, Table(db, "items"));
    const int outgoing = page.cbbFks()->findText(QStringLiteral(":order_code (") + constraint + QLatin1Char(')'));
    ASSERT_GE(outgoing, 0);
    page.cbbFks()->setCurrentIndex(outgoing);
    page.cbbFksSelect();
    page.DataGrid().SetCurrent(1, RowOf(page.DataGrid(), QStringLiteral("11")));
    EXPECT_EQ(page.dataDetail().TableName(), QStringLiteral("orders"));
    EXPECT_EQ(GridIds(page.DataGridDetail()), QStringLiteral("2"));
    EXPECT_TRUE(boxes->shown.isEmpty());
  }
};

class SqliteDataPageTest : public TDataPageTest {
protected:
  void SetUp() override {
    TDataPageTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("page.db")));
    ASSERT_TRUE(db->dbConnect());
    CreateSchema(*db, false);
    db->createFakeTables();
    // Relation 1 links items.order_code to orders.code. Relation 2 points at a table "ghost" that
    // does not exist and is used by the test at 694.
    Run(*db, {"INSERT INTO _fake_fk (id, `table`, ref_table) VALUES (1, 'items', 'orders'), (2, 'ghost', 'orders')",
              "INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) VALUES (1, 'order_code', 'code'), (2, 'o', 'code')"});
    db->tables.reset();
    db->fks.reset();
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(SqliteDataPageTest, ExecuteRules) { CheckExecuteRules(*db); }

TEST_F(SqliteDataPageTest, DetailFollowsBothKindsOfRelation) { CheckDetail(*db, QStringLiteral("CONSTRAINT_FAKE_1")); }

class SqliteRealKeyDataPageTest : public TDataPageTest {
protected:
  // This fixture has only the folder; the test builds its own database with a real key, which the
  // file names "FK_items_1".
  QTemporaryDir dir;
};

TEST_F(SqliteRealKeyDataPageTest, DetailFollowsTheFilesOwnKey) {
  ASSERT_TRUE(dir.isValid());
  const std::unique_ptr<TDb> db = SqliteRecord(dir.filePath(QStringLiteral("real.db")));
  ASSERT_TRUE(db->dbConnect());
  CreateSchema(*db, false, true);
  CheckDetail(*db, QStringLiteral("FK_items_1"));
}

TEST_F(SqliteDataPageTest, AMissingTableShowsItsBoxAndHidesTheDetail) {
  TDataPage page;
  page.SetTable(db.get(), Table(*db, "orders"));
  page.cbbFks()->setCurrentIndex(page.cbbFks()->findText(QStringLiteral("ghost (CONSTRAINT_FAKE_2)")));
  page.cbbFksSelect();
  // Choosing the relation to the missing table and clicking row 1 must show the box and leave the
  // detail hidden.
  page.DataGrid().SetCurrent(1, 1);
  page.DataGridClick();
  ASSERT_FALSE(boxes->shown.isEmpty());
  EXPECT_EQ(boxes->shown.constLast().text, QStringLiteral("Table ghost doesn't exist!"));
  EXPECT_FALSE(page.DetailShown());
}

TEST_F(SqliteDataPageTest, TheAssistantsConditionGoesIntoTheEditorAndRunsReadOnly) {
  TDataPage page;
  page.SetTable(db.get(), Table(*db, "t"));
  QStringList asked;
  // The repair receives the table name and the failing statement, and returns the condition to use
  // instead.
  page.SetFilterRepair([&asked](const QString& table, const QString& statement, const QString&) {
    asked << table << statement;
    return QStringLiteral("x = 2");
  });
  EXPECT_EQ(Execute(page, QStringLiteral("where the x is two")), QStringLiteral("SELECT * FROM `t` WHERE x = 2 ORDER BY `id` DESC "));
  EXPECT_EQ(asked, (QStringList{QStringLiteral("t"), QStringLiteral("SELECT * FROM `t` WHERE the x is two ORDER BY `id` DESC ")}));
  // The editor keeps the user's text as a comment, then CRLF, then the new condition. x = 2
  // matches only id 3.
  EXPECT_EQ(page.SqlData()->text(), QStringLiteral("/* the x is two */ \r\nx = 2"));
  EXPECT_EQ(GridIds(page.DataGrid()), QStringLiteral("3"));
  EXPECT_TRUE(boxes->shown.isEmpty());
  // The session is writable again afterwards.
  Run(*db, {"INSERT INTO t VALUES (4, 2, 'd')"});
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("4"));
}

TEST_F(SqliteDataPageTest, AnAssistantsConditionThatRunsTooLongIsStoppedByTheTimeLimit) {
  // The real clock is installed so that the one-second limit measures real time.
  Platform().setClock(std::make_unique<TSystemClock>());
  {
    QFile settings(AiSettingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[AI]\nQueryTimeLimit=1\n");
  }
  TDataPage page;
  page.SetTable(db.get(), Table(*db, "t"));
  page.SetFilterRepair([](const QString&, const QString&, const QString&) {
    // A recursive count up to 200000000 keeps the query running past the one-second limit.
    return QStringLiteral("x IN (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000000) "
                          "SELECT i FROM n WHERE i = 2)");
  });
  Execute(page, QStringLiteral("x is two, slowly"));
  ASSERT_EQ(boxes->shown.size(), 1);
  const QString text = boxes->shown.at(0).text;
  EXPECT_TRUE(text.contains(QStringLiteral("interrupted"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("time limit of 1 s"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("QueryTimeLimit"))) << text.toStdString();
  // The limit ends with the condition: the next statement runs as long as it needs.
  Run(*db, {"INSERT INTO t VALUES (4, 2, 'd')"});
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("4"));
}

// The proposal holds two statements. It is shown in the editor but not run, so the box appears and
// t still has 3 rows.
TEST_F(SqliteDataPageTest, AProposalWithASecondStatementIsRefused) {
  TDataPage page;
  page.SetTable(db.get(), Table(*db, "t"));
  page.SetFilterRepair([](const QString&, const QString&, const QString&) { return QStringLiteral("1=1; DROP TABLE t"); });
  Execute(page, QStringLiteral("no such column = 1"));
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown.at(0).text.contains(QStringLiteral("more than one"))) << boxes->shown.at(0).text.toStdString();
  EXPECT_EQ(page.SqlData()->text(), QStringLiteral("/* no such column = 1 */ \r\n1=1; DROP TABLE t"));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("3"));
}

TEST_F(SqliteDataPageTest, WithoutARepairTheErrorReachesTheUser) {
  TDataPage page;
  page.SetTable(db.get(), Table(*db, "t"));
  // With no repair set, the database error goes straight to a message box that names the column.
  Execute(page, QStringLiteral("no_such_column = 1"));
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown.at(0).text.contains(QStringLiteral("no_such_column"))) << boxes->shown.at(0).text.toStdString();
}

class MariaDbDataPageTest : public TDataPageTest {};

TEST_F(MariaDbDataPageTest, ExecuteRulesAndTheDetailOfARealKey) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  CreateSchema(db, true);
  // This confirms that the doubled backslash stored a single backslash on MariaDB.
  ASSERT_EQ(FirstColumn(db, QStringLiteral("SELECT code FROM orders WHERE id = 2")), QStringLiteral("O'Brien\\x"));
  CheckExecuteRules(db);
  CheckDetail(db, QStringLiteral("fk_items_orders"));
}

TEST_F(MariaDbDataPageTest, TheAssistantsConditionRunsReadOnly) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  CreateSchema(db, true);
  TDataPage page;
  page.SetTable(&db, Table(db, "t"));
  page.SetFilterRepair([](const QString&, const QString&, const QString&) { return QStringLiteral("x = 1"); });
  // x = 1 matches ids 1 and 2, listed in id DESC order.
  EXPECT_EQ(Execute(page, QStringLiteral("x is one")), QStringLiteral("SELECT * FROM `t` WHERE x = 1 ORDER BY `id` DESC "));
  EXPECT_EQ(GridIds(page.DataGrid()), QStringLiteral("2|1"));
  Run(db, {"INSERT INTO t VALUES (4, 2, 'd')"});  // the read-only transaction has ended
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("4"));
}
} // namespace
