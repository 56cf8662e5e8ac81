// SPDX-License-Identifier: GPL-3.0-or-later
// The catalog of a real MariaDB database.
#include "CatalogTestSupport.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
using MariaDbCatalogTest = TLiveCatalogTest;

// A table whose comment is 'VIEW' stays a table with that description, while the real view gets an
// empty description and size 0; the list is sorted by name, and DbSize sums only the two tables.
TEST_F(MariaDbCatalogTest, TableListWithSizesAndTheViewCommentRule) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE orders (id INT PRIMARY KEY, note VARCHAR(200)) COMMENT 'Orders of the shop'",
           "CREATE TABLE marked (id INT) COMMENT 'VIEW'",
           "CREATE VIEW open_orders AS SELECT id FROM orders",
           "INSERT INTO orders VALUES (1, 'a'), (2, 'b'), (3, 'c')",
           "ANALYZE TABLE orders"});
  const TTableList* tables = db.GetTables();
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(tables->size(), 3u);
  const TTable* orders = db.GetTableByName(QStringLiteral("orders"));
  const TTable* marked = db.GetTableByName(QStringLiteral("marked"));
  const TTable* view = db.GetTableByName(QStringLiteral("open_orders"));
  ASSERT_TRUE(orders && marked && view);
  EXPECT_EQ(tables->at(0)->Name, QStringLiteral("marked"));  // by name
  EXPECT_EQ(orders->Description, QStringLiteral("Orders of the shop"));
  EXPECT_TRUE(orders->isTable());
  EXPECT_EQ(orders->Rows, 3);
  EXPECT_GE(orders->Size, 16384);  // one InnoDB page at least
  EXPECT_EQ(marked->Description, QStringLiteral("VIEW"));
  EXPECT_TRUE(view->isView());
  EXPECT_EQ(view->Description, QString());
  EXPECT_EQ(view->Size, 0);
  EXPECT_EQ(db.DbSize(), orders->Size + marked->Size);
  // The whole table list takes exactly one query of information_schema.TABLES for this database.
  EXPECT_EQ(Statements(QStringLiteral("FROM information_schema.`TABLES` WHERE TABLE_SCHEMA = '") + fresh.name + QLatin1Char('\'')), 1);
}

// Columns of every table come from one COLUMNS query; a later miss for a table not in the list
// costs one reload, and a miss for an unknown table shows a message instead of querying again.
TEST_F(MariaDbCatalogTest, AllColumnsInOneQueryOneReloadOnAMissThenBigProblem) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE orders (id INT AUTO_INCREMENT PRIMARY KEY, paid TINYINT(1) NOT NULL DEFAULT 0, "
           "created DATETIME, qty SMALLINT, price DECIMAL(10,2), note VARCHAR(20))",
           "CREATE TABLE customers (id BIGINT PRIMARY KEY, name TEXT)"});
  const QString columnQuery = QStringLiteral("FROM `INFORMATION_SCHEMA`.`COLUMNS`");
  const TColumnList* orders = db.GetColumns(QStringLiteral("orders"));
  ASSERT_NE(orders, nullptr);
  ASSERT_EQ(orders->size(), 6u);
  ASSERT_NE(db.GetColumns(QStringLiteral("customers")), nullptr);
  EXPECT_EQ(Statements(columnQuery), 1);

  // Per these checks, tinyint(1) counts as boolean and keeps its default as the text "0", smallint
  // counts as numeric while decimal(10,2) does not, and columns keep their declared order.
  const TColumn& id = *orders->at(0);
  EXPECT_TRUE(id.isPrimary());
  EXPECT_TRUE(id.isAutoIncrement());
  EXPECT_TRUE(id.isInteger());
  EXPECT_FALSE(id.isNullable);
  const TColumn& paid = *orders->at(1);
  EXPECT_EQ(paid.columnType, QStringLiteral("tinyint(1)"));
  EXPECT_TRUE(paid.isBoolean());
  EXPECT_EQ(paid.defaultValue, QStringLiteral("0"));
  EXPECT_TRUE(orders->at(2)->isDateTime());
  EXPECT_TRUE(orders->at(2)->isNullable);
  EXPECT_TRUE(orders->at(3)->isNumeric());
  EXPECT_FALSE(orders->at(4)->isNumeric());
  EXPECT_EQ(orders->at(4)->columnType, QStringLiteral("decimal(10,2)"));
  EXPECT_EQ(orders->at(5)->name, QStringLiteral("note"));

  // A table made after the load: the table list is discarded by the command that made it,
  // and the miss reloads the columns once.
  Run(db, {"CREATE TABLE later (x INT)"});
  db.tables.reset();
  ASSERT_NE(db.GetColumns(QStringLiteral("later")), nullptr);
  // The miss on "later" made the second COLUMNS query, and no message box was shown for it.
  EXPECT_EQ(Statements(columnQuery), 2);
  EXPECT_TRUE(boxes->shown.isEmpty());

  // An unknown table: no reload of the columns, the message.
  EXPECT_EQ(db.GetColumns(QStringLiteral("nope")), nullptr);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("Big problem! I not found table nope"));
  // Still 2: the unknown name triggered no further reload.
  EXPECT_EQ(Statements(columnQuery), 2);
}

// Needs a server with lower_case_table_names = 0, else Items and items could not both exist; each
// name must get only its own columns.
TEST_F(MariaDbCatalogTest, TablesDifferingInLetterCaseKeepTheirOwnColumns) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  ASSERT_TRUE(db.dbConnect());
  sql.SetText(QStringLiteral("SELECT @@lower_case_table_names"));
  sql.OpenWithoutLog();
  ASSERT_EQ(sql.Fields(0).AsInteger(), 0) << "the test server should compare table names with letter case";
  Run(db, {"CREATE TABLE Items (Upper_only INT)", "CREATE TABLE items (lower_a INT, lower_b INT)"});
  const TColumnList* upper = db.GetColumns(QStringLiteral("Items"));
  const TColumnList* lower = db.GetColumns(QStringLiteral("items"));
  ASSERT_TRUE(upper && lower);
  ASSERT_EQ(upper->size(), 1u);
  EXPECT_EQ(upper->at(0)->name, QStringLiteral("Upper_only"));
  ASSERT_EQ(lower->size(), 2u);
  EXPECT_EQ(lower->at(1)->name, QStringLiteral("lower_b"));
}

// Indexes come as PRIMARY, then the unique code_uq, then the plain keys by name (a_idx before
// ix_b, though declared after it), each with its columns in key order.
TEST_F(MariaDbCatalogTest, IndexesInOrderWithColumnsInKeyOrder) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE t (id INT PRIMARY KEY, a INT, b INT, code VARCHAR(9), "
           "UNIQUE KEY code_uq (code), KEY ix_b (b, a), KEY a_idx (a))"});
  const TIndexList* indexes = db.GetIndexes(QStringLiteral("t"));
  ASSERT_NE(indexes, nullptr);
  ASSERT_EQ(indexes->size(), 4u);
  const QStringList names{indexes->at(0)->name, indexes->at(1)->name, indexes->at(2)->name, indexes->at(3)->name};
  EXPECT_EQ(names, (QStringList{"PRIMARY", "code_uq", "a_idx", "ix_b"}));
  EXPECT_TRUE(indexes->at(0)->is_primaryKey);
  EXPECT_TRUE(indexes->at(0)->is_unique);
  EXPECT_TRUE(indexes->at(1)->is_unique);
  EXPECT_FALSE(indexes->at(1)->is_primaryKey);
  EXPECT_FALSE(indexes->at(3)->is_unique);
  EXPECT_EQ(indexes->at(3)->columns, QStringLiteral("b,a"));
  EXPECT_EQ(indexes->at(3)->indexType, QStringLiteral("BTREE"));
  // containColumnInNotTheFirstPlace finds "A" in the second place of "b,a" regardless of case,
  // whereas GetIndexByName matches the index name with case.
  EXPECT_TRUE(indexes->at(3)->containColumnInNotTheFirstPlace(QStringLiteral("A")));
  EXPECT_EQ(db.GetIndexByName(QStringLiteral("t"), QStringLiteral("a_idx")), indexes->at(2).get());
  EXPECT_EQ(db.GetIndexByName(QStringLiteral("t"), QStringLiteral("A_IDX")), nullptr);
  EXPECT_EQ(db.GetIndexes(QStringLiteral("no_such_table")), nullptr);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

// parent (no, year) ← child (pyear, pno) with the pairs declared year first;
// the other form has other rules.
void MakeKeyTables(TDb& db, bool cascade) {
  // Both variants name the key fk_child_parent, with CASCADE / NO ACTION in one and SET NULL /
  // CASCADE in the other, so a test can tell which database a key came from.
  TLiveCatalogTest::Run(db, {"CREATE TABLE parent (no INT, year INT, PRIMARY KEY (year, no))",
                             cascade ? "CREATE TABLE child (id INT PRIMARY KEY, pno INT, pyear INT, CONSTRAINT "
                                       "fk_child_parent FOREIGN KEY (pyear, pno) REFERENCES parent (year, no) "
                                       "ON DELETE CASCADE ON UPDATE NO ACTION)"
                                     : "CREATE TABLE child (id INT PRIMARY KEY, pno INT, pyear INT, CONSTRAINT "
                                       "fk_child_parent FOREIGN KEY (pyear, pno) REFERENCES parent (year, no) "
                                       "ON DELETE SET NULL ON UPDATE CASCADE)",
                             "CREATE TABLE other (id INT PRIMARY KEY)"});
}

// The same tables with the other rules exist first in a second fresh database; onDelete CASCADE
// and two column pairs show that only this database's key was read, its pairs in declared order
// rather than the parent key's order.
TEST_F(MariaDbCatalogTest, CompositeKeyIncomingOutgoingAndASameNamedKeyElsewhere) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb elsewhere(server);
  MakeKeyTables(*elsewhere.record, false);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  MakeKeyTables(db, true);

  const TFkList* incoming = db.GetFks(QStringLiteral("parent"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 1u);
  const TFk& fk = *incoming->at(0);
  EXPECT_FALSE(fk.fake);
  EXPECT_EQ(fk.constraint, QStringLiteral("fk_child_parent"));
  EXPECT_EQ(fk.table, QStringLiteral("child"));
  EXPECT_EQ(fk.referencedTable, QStringLiteral("parent"));
  EXPECT_EQ(fk.onDelete, QStringLiteral("CASCADE"));
  EXPECT_EQ(fk.onUpdate, QStringLiteral("NO ACTION"));
  ASSERT_EQ(fk.RefCount(), 2);  // the other database's same-named key adds nothing
  EXPECT_EQ(fk.columnsCsv(false), QStringLiteral("pyear, pno"));
  EXPECT_EQ(fk.referencedColumnCsv(false), QStringLiteral("year, no"));

  // GetFks lists keys into a table and gives nullptr for child, which has none; GetFksFrom returns
  // the same TFk object seen from the child's side.
  EXPECT_EQ(db.GetFks(QStringLiteral("child")), nullptr);
  const QList<TFk*> outgoing = db.GetFksFrom(QStringLiteral("child"));
  ASSERT_EQ(outgoing.size(), 1);
  EXPECT_EQ(outgoing.at(0), &fk);
  EXPECT_TRUE(db.GetFksFrom(QStringLiteral("parent")).isEmpty());
  EXPECT_TRUE(db.ExistsFkFrom(QStringLiteral("child")));
  EXPECT_EQ(db.GetFkByName(QStringLiteral("fk_child_parent")), &fk);
  EXPECT_EQ(db.GetFkByName(QStringLiteral("FK_CHILD_PARENT")), nullptr);
  // The column already paired with parent.no in a real key, pno, is reused; with no such pair the
  // result is table_column, as in parent_code and other_id.
  EXPECT_EQ(db.GenerateNiceFkColumn(QStringLiteral("parent"), QStringLiteral("no")), QStringLiteral("pno"));
  EXPECT_EQ(db.GenerateNiceFkColumn(QStringLiteral("parent"), QStringLiteral("code")), QStringLiteral("parent_code"));
  EXPECT_EQ(db.GenerateNiceFkColumn(QStringLiteral("other"), QStringLiteral("id")), QStringLiteral("other_id"));
  EXPECT_TRUE(db.IsFKCreationAllowedFor(*db.GetTableByName(QStringLiteral("child"))));
  // One load of every key: from the InnoDB dictionary, which the test account may read.
  EXPECT_EQ(Statements(QStringLiteral("FROM information_schema.INNODB_SYS_FOREIGN WHERE")), 1);
  EXPECT_EQ(Statements(QStringLiteral("information_schema.`KEY_COLUMN_USAGE`")), 0);
}

// createFakeTables makes the virtual-key tables, whose rows are then inserted directly: key 5 from
// other to parent with two column pairs, key 6 from child to other with one; the table list is
// reset so the next call reads them.
TEST_F(MariaDbCatalogTest, VirtualKeysFollowTheRealOnesAndCascade) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  MakeKeyTables(db, true);
  db.createFakeTables();
  Run(db, {"INSERT INTO _fake_fk (id, `table`, ref_table) VALUES (5, 'other', 'parent'), (6, 'child', 'other')",
           "INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) VALUES (5, 'id', 'no'), (5, 'id', 'year'), "
           "(6, 'id', 'id')"});
  db.tables.reset();

  const TFkList* incoming = db.GetFks(QStringLiteral("parent"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 2u);
  EXPECT_FALSE(incoming->at(0)->fake);
  const TFk& fake = *incoming->at(1);
  EXPECT_TRUE(fake.fake);
  // A virtual key's constraint is CONSTRAINT_FAKE_ plus its id, its rules are empty, and its
  // referenced columns follow the order of its pair rows.
  EXPECT_EQ(fake.constraint, QStringLiteral("CONSTRAINT_FAKE_5"));
  EXPECT_EQ(fake.table, QStringLiteral("other"));
  EXPECT_EQ(fake.referencedColumnCsv(false), QStringLiteral("no, year"));
  EXPECT_TRUE(fake.onDelete.isEmpty());
  EXPECT_EQ(db.GetFks(QStringLiteral("other"))->at(0)->constraint, QStringLiteral("CONSTRAINT_FAKE_6"));
  const QList<TFk*> fromChild = db.GetFksFrom(QStringLiteral("child"));
  // In table-list order: the virtual one to other, then the real one to parent.
  ASSERT_EQ(fromChild.size(), 2);
  EXPECT_EQ(fromChild.at(0)->constraint, QStringLiteral("CONSTRAINT_FAKE_6"));
  EXPECT_EQ(fromChild.at(1), incoming->at(0).get());
  EXPECT_EQ(db.GetFkByName(QStringLiteral("CONSTRAINT_FAKE_6")), fromChild.at(0));
  // Virtual keys never name the column of a new key.
  EXPECT_EQ(db.GenerateNiceFkColumn(QStringLiteral("other"), QStringLiteral("id")), QStringLiteral("other_id"));

  // Deleting a virtual key deletes its column pairs.
  Run(db, {"DELETE FROM _fake_fk WHERE id = 5"});
  // Only key 6's single pair is left, so the count is 1.
  sql.SetText(QStringLiteral("SELECT COUNT(*) FROM _fake_fk_ref"));
  sql.OpenWithoutLog();
  EXPECT_EQ(sql.Fields(0).AsInteger(), 1);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(MariaDbCatalogTest, AFailingVirtualKeyQueryKeepsTheRealKeysAndIsLogged) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  MakeKeyTables(db, true);
  Run(db, {"CREATE TABLE _fake_fk_ref (unrelated INT)"});
  const TFkList* incoming = db.GetFks(QStringLiteral("parent"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 1u);
  EXPECT_EQ(incoming->at(0)->constraint, QStringLiteral("fk_child_parent"));
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("/* ERROR: "))) << ActivityLogText().toStdString();
}

TEST_F(MariaDbCatalogTest, DefinitionAndDateBuckets) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE ev (id INT PRIMARY KEY, at DATETIME)", "INSERT INTO ev VALUES (1, '2024-03-05 14:37:52')"});
  TTable* ev = db.GetTableByName(QStringLiteral("ev"));
  ASSERT_NE(ev, nullptr);
  // The definition starts with the backtick-quoted table and column, int(11) as the type, and CRLF
  // after every line, since no LF may follow anything but a CR.
  const QString definition = ev->GetDefinitionMySql(db, sql);
  EXPECT_TRUE(definition.startsWith(QStringLiteral("CREATE TABLE `ev` (\r\n  `id` int(11) NOT NULL,\r\n"))) << definition.toStdString();
  EXPECT_FALSE(definition.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
  const TColumn* at = db.GetColumnByName(QStringLiteral("ev"), QStringLiteral("at"));
  ASSERT_NE(at, nullptr);
  // The date column comes back quoted with backticks.
  EXPECT_EQ(db.GetDateColumn(*at), QStringLiteral("`at`"));
  ExpectDateBuckets(db, *at, QStringLiteral("ev"));
}
} // namespace
