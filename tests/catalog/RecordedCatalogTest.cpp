// SPDX-License-Identifier: GPL-3.0-or-later
// MySQL and SQLite catalog paths that a real server cannot be made to take, through the
// recording runner: fallbacks and failures.
#include "CatalogTestSupport.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"

namespace {

class MySqlRecordedTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("mysql"), TEngine::MySql);
  }
};

// The first catalog query is refused, so the table list is read again with SHOW TABLE STATUS. Both
// statements must match exactly, and only two may run. The database name carries a quote to check
// both forms of quoting: doubled inside the string literal ('sh''op') and kept as it is inside the
// backtick identifier (`sh'op`).
TEST_F(MySqlRecordedTest, TableListFallsBackToTableStatus) {
  db.database = QStringLiteral("sh'op");
  runner.QueueError(SqlDriverMessage(TEngine::MySql, QStringLiteral("SELECT command denied")));
  // The counts go past 32 bits: 3000000000 rows, and a data length of 4294967296 (2^32). The view
  // row has null numbers and "VIEW" as its comment.
  runner.QueueRows({"Name", "Engine", "Rows", "Data_length", "Index_length", "Comment"},
                   {{"orders", "InnoDB", "3000000000", "4294967296", "16384", ""}, {"v", nullV, nullV, nullV, nullV, "VIEW"}});
  const TTableList* tables = db.GetTables();
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(runner.statements.size(), 2);
  EXPECT_EQ(runner.statements.at(0),
            QStringLiteral("SELECT TABLE_COMMENT as TABLE_DESC, case when table_type = 'VIEW' then 2 else 1 end AS TYPE,\r\n"
                           "TABLE_NAME, TABLE_ROWS, Data_length+Index_length as SIZE\r\n"
                           "FROM information_schema.`TABLES` WHERE TABLE_SCHEMA = 'sh''op' order by TABLE_NAME"));
  EXPECT_EQ(runner.statements.at(1), QStringLiteral("SHOW TABLE STATUS FROM `sh'op`"));
  ASSERT_EQ(tables->size(), 2u);
  EXPECT_EQ(tables->at(0)->Name, QStringLiteral("orders"));
  EXPECT_EQ(tables->at(0)->Rows, qint64(3000000000));
  // Size is Data_length plus Index_length, here 4294967296 + 16384 = 4294983680, which only fits a
  // 64-bit value.
  EXPECT_EQ(tables->at(0)->Size, qint64(4294967296) + 16384);
  // A row from SHOW TABLE STATUS is kept as a table even when its comment is "VIEW", and that
  // comment does not become its description.
  EXPECT_TRUE(tables->at(1)->isTable());
  EXPECT_TRUE(tables->at(1)->Description.isEmpty());
  // A fallback that succeeds shows the user nothing.
  EXPECT_TRUE(Shown().isEmpty());
}

// Firebird is only connected to: its table list is empty and no other engine's catalog
// statement reaches it.
TEST_F(TRecordedCatalogTest, FirebirdListsNoTablesAndRunsNoStatement) {
  SetUpRecord(QStringLiteral("ib"), TEngine::Firebird);
  const TTableList* tables = db.GetTables();
  ASSERT_NE(tables, nullptr);
  EXPECT_TRUE(tables->empty());
  EXPECT_TRUE(runner.statements.isEmpty()) << runner.statements.join(u'\n').toStdString();
  EXPECT_TRUE(Shown().isEmpty());
}

// Both the catalog query and its fallback fail. The error leaves GetTables, and db.tables stays
// null, so nothing half-built is cached.
TEST_F(MySqlRecordedTest, AFailingFallbackReachesTheCaller) {
  runner.QueueError(SqlDriverMessage(TEngine::MySql, QStringLiteral("denied")));
  runner.QueueError(SqlDriverMessage(TEngine::MySql, QStringLiteral("denied again")));
  EXPECT_THROW(db.GetTables(), ESqlError);
  EXPECT_EQ(db.tables, nullptr);
  // One ordinary table row for the retry: an empty description, type 1, name t, zero rows and zero
  // size.
  runner.QueueRows(kTableColumns, {{"", "1", "t", "0", "0"}});
  ASSERT_NE(db.GetTables(), nullptr);  // the next request tries again
  EXPECT_EQ(db.GetTables()->size(), 1u);
}

// A failing key query returns null but leaves an empty key list in db.fks. That empty list is what
// keeps a second GetFks from running the statement again. The error goes only to the log, never to
// a box.
TEST_F(MySqlRecordedTest, AFailingKeyQueryLeavesNoKeysAndShowsNothing) {
  runner.QueueError(SqlDriverMessage(TEngine::MySql, QStringLiteral("no access to information_schema")));
  EXPECT_EQ(db.GetFks(QStringLiteral("orders")), nullptr);
  ASSERT_NE(db.fks, nullptr);
  EXPECT_EQ(db.fks->Count(), 0);
  EXPECT_EQ(db.GetFks(QStringLiteral("orders")), nullptr);
  EXPECT_EQ(runner.statements.size(), 1);  // not tried again until the keys are discarded
  EXPECT_TRUE(Shown().isEmpty());
  bool logged = false;
  for (int r = 0; r < Log().RowCount(); ++r)
    logged = logged || (Log().Cell(1, r).startsWith(QStringLiteral("/* ERROR: ")) &&
                        Log().Cell(1, r).contains(QStringLiteral("no access to information_schema")));
  EXPECT_TRUE(logged);
}

// Only one statement reads the keys and one reads the table list. No third statement is run for
// the virtual keys.
TEST_F(MySqlRecordedTest, KeysWithoutTheProgramTablesRunNoVirtualKeyQuery) {
  runner.QueueRows({"TABLE_NAME", "COLUMN_NAME", "CONSTRAINT_NAME", "REFERENCED_TABLE_NAME", "REFERENCED_COLUMN_NAME",
                    "UPDATE_RULE", "DELETE_RULE", "MATCH_OPTION"},
                   {{"b", "a_id", "fk_b_a", "a", "id", "RESTRICT", "CASCADE", "NONE"}});
  // The list holds `_fake_fk` but not `_fake_fk_ref`. With one of the two program tables missing,
  // no virtual key query is run.
  runner.QueueRows(kTableColumns, {{"", "1", "a", "0", "0"}, {"", "1", "b", "0", "0"}, {"", "1", "_fake_fk", "0", "0"}});
  const TFkList* incoming = db.GetFks(QStringLiteral("a"));
  ASSERT_NE(incoming, nullptr);
  // The single row, b.a_id referencing a.id, is the one key that points into a.
  EXPECT_EQ(incoming->size(), 1u);
  ASSERT_EQ(runner.statements.size(), 2);
  // The two constraint views are joined on the name and the schema together, so a constraint with
  // the same name in another schema is not matched.
  EXPECT_TRUE(runner.statements.at(0).contains(
      QStringLiteral("tb1.CONSTRAINT_NAME = tb2.CONSTRAINT_NAME AND tb1.CONSTRAINT_SCHEMA = tb2.CONSTRAINT_SCHEMA")));
}

// For the "IB" driver the key statement is a query whose WHERE matches nothing. It still runs
// through the runner, and GetFks gives null.
TEST(IbRecordedTest, OtherEnginesListNoKeys) {
  TRecordingSqlRunner runner(TEngine::Firebird);
  TDb db;
  db.driverId = QStringLiteral("IB");
  db.catalogRunner = &runner;
  // A result with a column and no rows.
  runner.QueueRows({"a"}, {});
  EXPECT_EQ(db.GetFks(QStringLiteral("T")), nullptr);
  ASSERT_GE(runner.statements.size(), 1);
  EXPECT_EQ(runner.statements.at(0), QStringLiteral("select * from (select 0 a) as t where a=1"));
}

// The SQLite table list and its sizes are two separate steps. The list reads only the schema
// table, and LoadTableSizes joins dbstat later.
TEST(SqliteRecordedTest, WithoutDbstatTheTablesComeWithoutSizes) {
  TRecordingSqlRunner runner(TEngine::Sqlite);
  TDb db;
  db.driverId = QStringLiteral("SQLite");
  db.catalogRunner = &runner;
  runner.QueueRows(kTableColumns, {{"", "1", "t", "0", "0"}, {"", "2", "v", "0", "0"}});
  const TTableList* tables = db.GetTables();
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(runner.statements.size(), 1);
  EXPECT_TRUE(runner.statements.at(0).startsWith(QStringLiteral("SELECT CASE m.type")));
  EXPECT_FALSE(runner.statements.at(0).contains(QStringLiteral("dbstat")));  // the list reads the schema alone
  ASSERT_EQ(tables->size(), 2u);
  // Type 2 in the second row makes it a view.
  EXPECT_TRUE(tables->at(1)->isView());
  // A library built without dbstat: the sizes stay unknown, asked once.
  runner.QueueError(SqlDriverMessage(TEngine::Sqlite, QStringLiteral("no such table: dbstat")));
  // The dbstat error makes LoadTableSizes return false. It also clears the pending flag, so the
  // sizes are never asked for again and stay 0.
  EXPECT_FALSE(db.LoadTableSizes());
  ASSERT_EQ(runner.statements.size(), 2);
  EXPECT_TRUE(runner.statements.at(1).contains(QStringLiteral("JOIN dbstat d ON d.name = m.name ")));
  EXPECT_FALSE(db.TableSizesPending());
  EXPECT_EQ(tables->at(0)->Size, 0);
  EXPECT_FALSE(db.LoadTableSizes());
  // The second call runs no statement.
  EXPECT_EQ(runner.statements.size(), 2);
}

// createFakeTables runs exactly two CREATE TABLE IF NOT EXISTS statements with \r\n line ends. The
// parent `_fake_fk` comes first because `_fake_fk_ref` has a foreign key to it.
TEST(VirtualKeyTablesTest, MySqlAndSqliteForms) {
  // Driver ids are spelled as TDb compares them: "mysql" in lower case and "SQLite".
  for (const char* driver : {"mysql", "SQLite"}) {
    const bool mysql = QLatin1String(driver) == QLatin1String("mysql");
    TRecordingSqlRunner runner(mysql ? TEngine::MySql : TEngine::Sqlite);
    TDb db;
    db.driverId = QString::fromUtf8(driver);
    db.catalogRunner = &runner;
    db.createFakeTables();
    ASSERT_EQ(runner.statements.size(), 2) << driver;
    if (mysql) {
      EXPECT_EQ(runner.statements.at(0),
                QStringLiteral("CREATE TABLE IF NOT EXISTS `_fake_fk` (\r\n `id` int(11) NOT NULL AUTO_INCREMENT,\r\n"
                               " `table` varchar(200) DEFAULT NULL,\r\n `ref_table` varchar(200) DEFAULT NULL,\r\n"
                               " PRIMARY KEY (`id`) \r\n ) ENGINE=InnoDB DEFAULT CHARSET=utf8"));
      // On MySQL, deleting a `_fake_fk` row deletes its column pairs in `_fake_fk_ref` through ON
      // DELETE CASCADE.
      EXPECT_EQ(runner.statements.at(1),
                QStringLiteral("CREATE TABLE IF NOT EXISTS `_fake_fk_ref` (\r\n`_fake_fk_id` int(11) DEFAULT NULL,\r\n"
                               "`column` varchar(200) DEFAULT NULL,\r\n`ref_column` varchar(200) DEFAULT NULL,\r\n"
                               "KEY `FK__fake_fk_ref__fake_fk_id__fake_fk` (`_fake_fk_id`),\r\n"
                               "CONSTRAINT `FK__fake_fk_ref__fake_fk_id__fake_fk` FOREIGN KEY (`_fake_fk_id`) REFERENCES "
                               "`_fake_fk` (`id`) ON DELETE CASCADE\r\n) ENGINE=InnoDB DEFAULT CHARSET=utf8"));
    } else {
      EXPECT_EQ(runner.statements.at(0),
                QStringLiteral("CREATE TABLE IF NOT EXISTS `_fake_fk` (\r\n `id` INTEGER PRIMARY KEY AUTOINCREMENT,\r\n"
                               " `table` text NOT NULL,\r\n `ref_table` text NOT NULL\r\n )"));
      EXPECT_EQ(runner.statements.at(1),
                QStringLiteral("CREATE TABLE IF NOT EXISTS `_fake_fk_ref` (\r\n`_fake_fk_id` INTEGER NOT NULL,\r\n"
                               "`column` text NOT NULL,\r\n`ref_column` text NOT NULL,\r\n"
                               "FOREIGN KEY(_fake_fk_id) REFERENCES _fake_fk(id)\r\n)"));
    }
  }
}
} // namespace
