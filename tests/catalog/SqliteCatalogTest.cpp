// SPDX-License-Identifier: GPL-3.0-or-later
// The catalog of a real SQLite file.
#include "CatalogTestSupport.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets a new SQLite file in its own temporary directory, already connected when the test
// body starts.
class SqliteCatalogTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("catalog.db")));
    ASSERT_TRUE(db->dbConnect());
  }
  void Run(const char* statement) { TLiveCatalogTest::Run(*db, {statement}); }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(SqliteCatalogTest, TablesThenViewsAndTheSizesReadAfterwards) {
  Run("CREATE TABLE orders (id INTEGER PRIMARY KEY, note TEXT)");
  Run("CREATE TABLE big (payload TEXT)");
  Run("CREATE VIEW a_view AS SELECT id FROM orders");
  // Each row is i zero-padded to 500 digits; for example, i = 1 gives 499 zeros and then 1, so 200
  // rows hold 100,000 characters before any page overhead.
  Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                     "INSERT INTO big SELECT printf('%.500d', i) FROM n");
  const TTableList* tables = db->GetTables();
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(tables->size(), 3u);
  // The tables come first, "big" before "orders", and the view is listed after them.
  EXPECT_EQ(tables->at(0)->Name, QStringLiteral("big"));
  EXPECT_EQ(tables->at(1)->Name, QStringLiteral("orders"));
  EXPECT_EQ(tables->at(2)->Name, QStringLiteral("a_view"));  // views after tables
  EXPECT_TRUE(tables->at(2)->isView());
  // The list reads the schema alone: the sizes need every page of the file.
  EXPECT_EQ(Statements(QStringLiteral("dbstat")), 0);
  // Sizes stay 0 until LoadTableSizes runs.
  EXPECT_EQ(tables->at(0)->Size, 0);
  EXPECT_TRUE(db->TableSizesPending());
  // It returns true when it actually reads the sizes and false once nothing is pending.
  EXPECT_TRUE(db->LoadTableSizes());
  EXPECT_FALSE(db->TableSizesPending());
  EXPECT_FALSE(db->LoadTableSizes());  // read once
  // A view has no pages of its own, so its size stays 0.
  EXPECT_EQ(tables->at(2)->Size, 0);
  // dbstat counts pages: 200 rows of 500 characters need well over 100 kB.
  EXPECT_GT(tables->at(0)->Size, 100 * 1024);
  EXPECT_GT(tables->at(1)->Size, 0);
  // The dbstat read fills in sizes only; the row count stays 0.
  EXPECT_EQ(tables->at(0)->Rows, 0);
  // The database size is the sum of the table sizes, and the view adds nothing.
  EXPECT_EQ(db->DbSize(), tables->at(0)->Size + tables->at(1)->Size);
  EXPECT_EQ(db->MaxTableSize(), tables->at(0)->Size);
  EXPECT_EQ(Statements(QStringLiteral("JOIN dbstat d ON d.name = m.name")), 1);
}

TEST_F(SqliteCatalogTest, ColumnsFromTableInfoAndTheCompositeKey) {
  // The key lists b before a, the reverse of their column order, so both the key order and the
  // column order get checked.
  Run("CREATE TABLE pair (a TEXT NOT NULL, note VARCHAR(20) DEFAULT 'x', b INTEGER, PRIMARY KEY (b, a))");
  Run("CREATE TABLE single (id INTEGER PRIMARY KEY AUTOINCREMENT, flag BOOLEAN)");
  Run("INSERT INTO pair VALUES ('k', 'first', 1), ('k', 'second', 2)");
  const TColumnList* pair = db->GetColumns(QStringLiteral("pair"));
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(pair->size(), 3u);
  const TColumn& a = *pair->at(0);
  EXPECT_EQ(a.table, QStringLiteral("pair"));
  EXPECT_EQ(a.dataType, QStringLiteral("TEXT"));
  EXPECT_FALSE(a.isNullable);
  EXPECT_TRUE(a.isPrimary());
  EXPECT_EQ(pair->at(1)->columnType, QStringLiteral("VARCHAR(20)"));
  EXPECT_TRUE(pair->at(1)->isNullable);
  EXPECT_FALSE(pair->at(1)->isPrimary());
  // The default is kept as SQL text, including its quotes.
  EXPECT_EQ(pair->at(1)->defaultValue, QStringLiteral("'x'"));
  // Both key columns are key columns ("pk" is the position in the key, 2 for a).
  EXPECT_TRUE(pair->at(2)->isPrimary());
  EXPECT_TRUE(pair->at(2)->isInteger());

  const TIndexList* indexes = db->GetIndexes(QStringLiteral("pair"));
  ASSERT_NE(indexes, nullptr);
  ASSERT_EQ(indexes->size(), 1u);
  const TIndex& pk = *indexes->at(0);
  EXPECT_EQ(pk.indexType, QStringLiteral("pk"));
  EXPECT_EQ(pk.columns, QStringLiteral("b,a"));  // key order
  // The name is "pk_" followed by the key's columns joined with underscores, in key order: b, a
  // gives "pk_b_a".
  EXPECT_EQ(pk.name, QStringLiteral("pk_b_a"));
  EXPECT_TRUE(pk.is_unique);
  EXPECT_TRUE(pk.is_primaryKey);
  EXPECT_TRUE(pk.containColumnInFirstPlace(QStringLiteral("b")));

  // A second table asked for its indexes first: its columns are read with its key, whose
  // index is "pk_" + the column. The first table's lists stay as they were handed out.
  const TIndexList* single = db->GetIndexes(QStringLiteral("single"));
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->size(), 1u);
  EXPECT_EQ(single->at(0)->name, QStringLiteral("pk_id"));
  EXPECT_EQ(single->at(0)->columns, QStringLiteral("id"));
  ASSERT_NE(db->GetColumns(QStringLiteral("single")), nullptr);
  EXPECT_EQ(db->GetColumns(QStringLiteral("single"))->size(), 2u);
  // The pointers are equal, so the same list object is returned and not rebuilt.
  EXPECT_EQ(db->GetColumns(QStringLiteral("pair")), pair);
  EXPECT_EQ(pair->at(2)->name, QStringLiteral("b"));
  EXPECT_EQ(db->GetIndexes(QStringLiteral("pair")), indexes);
  EXPECT_EQ(Statements(QStringLiteral("PRAGMA table_info('pair');")), 1);
  EXPECT_EQ(Statements(QStringLiteral("PRAGMA table_info('single');")), 1);

  // Discarded indexes come back from the table again; the column list stays.
  db->indexes.reset();
  ASSERT_NE(db->GetIndexes(QStringLiteral("pair")), nullptr);
  EXPECT_EQ(db->GetIndexes(QStringLiteral("pair"))->at(0)->columns, QStringLiteral("b,a"));
  EXPECT_EQ(db->GetColumns(QStringLiteral("pair")), pair);
  EXPECT_EQ(Statements(QStringLiteral("PRAGMA table_info('pair');")), 2);
  // A table without a key has an empty index list.
  Run("CREATE TABLE loose (x INTEGER)");
  // The table cache is cleared so that the table created just above is found.
  db->tables.reset();
  ASSERT_NE(db->GetIndexes(QStringLiteral("loose")), nullptr);
  EXPECT_TRUE(db->GetIndexes(QStringLiteral("loose"))->empty());
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(SqliteCatalogTest, AMissingTableIsReported) {
  Run("CREATE TABLE t (id INTEGER)");
  // An empty name returns nullptr without a message box; an unknown name shows one.
  EXPECT_EQ(db->GetColumns(QString()), nullptr);
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_EQ(db->GetColumns(QStringLiteral("nope")), nullptr);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("Big problem! I not found table nope"));
  EXPECT_EQ(db->GetColumnByName(QStringLiteral("t"), QStringLiteral("id"))->name, QStringLiteral("id"));
  // Column lookup is case-sensitive, so "ID" does not match "id"; the later look-ups leave the box
  // count at one.
  EXPECT_EQ(db->GetColumnByName(QStringLiteral("t"), QStringLiteral("ID")), nullptr);
  EXPECT_EQ(db->GetColumnByName(QStringLiteral("nope"), QStringLiteral("id")), nullptr);
  EXPECT_EQ(boxes->shown.size(), 1);
}

TEST_F(SqliteCatalogTest, VirtualKeysStayOverRepeatedLookUps) {
  Run("CREATE TABLE parent (no INTEGER, year INTEGER, PRIMARY KEY (no, year))");
  Run("CREATE TABLE child (id INTEGER PRIMARY KEY, pno INTEGER, pyear INTEGER)");
  Run("CREATE TABLE other (id INTEGER PRIMARY KEY)");
  // Before the program's tables exist, the result is an empty list, not nullptr.
  EXPECT_EQ(db->GetFks(QStringLiteral("parent"))->size(), 0u);  // no program tables yet
  db->createFakeTables();
  // The second call must succeed on tables that already exist.
  db->createFakeTables();  // a second call finds them there
  Run("INSERT INTO _fake_fk (id, `table`, ref_table) VALUES (7, 'child', 'parent')");
  Run("INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) VALUES (7, 'pno', 'no'), (7, 'pyear', 'year')");
  // Both caches are cleared so that the rows just inserted are read.
  db->tables.reset();
  db->fks.reset();

  // Three rounds check that repeated lookups keep exactly one key instead of adding it again; its
  // name is "CONSTRAINT_FAKE_" plus the row id 7.
  for (int round = 0; round < 3; ++round) {
    const TFkList* incoming = db->GetFks(QStringLiteral("parent"));
    ASSERT_NE(incoming, nullptr) << round;
    ASSERT_EQ(incoming->size(), 1u) << round;
    const TFk& fk = *incoming->at(0);
    EXPECT_TRUE(fk.fake);
    EXPECT_EQ(fk.constraint, QStringLiteral("CONSTRAINT_FAKE_7"));
    EXPECT_EQ(fk.table, QStringLiteral("child"));
    EXPECT_EQ(fk.columnsCsv(false), QStringLiteral("pno, pyear"));
    EXPECT_EQ(fk.referencedColumnCsv(false), QStringLiteral("no, year"));
    EXPECT_EQ(db->GetFks(QStringLiteral("other"))->size(), 0u);
  }
  const QList<TFk*> outgoing = db->GetFksFrom(QStringLiteral("child"));
  ASSERT_EQ(outgoing.size(), 1);
  // The outgoing list and the parent's incoming list hold the same key object.
  EXPECT_EQ(outgoing.at(0), db->GetFks(QStringLiteral("parent"))->at(0).get());
  EXPECT_TRUE(db->ExistsFkFrom(QStringLiteral("child")));
  EXPECT_FALSE(db->ExistsFkFrom(QStringLiteral("parent")));
  EXPECT_EQ(db->GetFkByName(QStringLiteral("CONSTRAINT_FAKE_7")), outgoing.at(0));
  // The virtual keys are read once.
  EXPECT_EQ(Statements(QStringLiteral("AS fr inner join _fake_fk AS f on fr._fake_fk_id = f.id")), 1);
  // A virtual key never gives a column name for a new key, and SQLite takes no real keys.
  EXPECT_EQ(db->GenerateNiceFkColumn(QStringLiteral("parent"), QStringLiteral("no")), QStringLiteral("parent_no"));
  EXPECT_FALSE(db->IsFKCreationAllowedFor(*db->GetTableByName(QStringLiteral("child"))));
}

TEST_F(SqliteCatalogTest, DefinitionsAndDateBuckets) {
  Run("CREATE TABLE ev (id INTEGER PRIMARY KEY, at DATETIME)");
  Run("CREATE VIEW ev_view AS SELECT at FROM ev");
  Run("INSERT INTO ev (at) VALUES ('2024-03-05 14:37:52')");
  TTable* table = db->GetTableByName(QStringLiteral("ev"));
  TTable* view = db->GetTableByName(QStringLiteral("ev_view"));
  ASSERT_NE(table, nullptr);
  ASSERT_NE(view, nullptr);
  // The definition comes back as the CREATE statement exactly as written, for the table and for
  // the view alike.
  EXPECT_EQ(table->GetDefinitionSQLite(*db, sql), QStringLiteral("CREATE TABLE ev (id INTEGER PRIMARY KEY, at DATETIME)"));
  EXPECT_EQ(view->GetDefinitionSQLite(*db, sql), QStringLiteral("CREATE VIEW ev_view AS SELECT at FROM ev"));

  const TColumn* at = db->GetColumnByName(QStringLiteral("ev"), QStringLiteral("at"));
  ASSERT_NE(at, nullptr);
  // The column name comes back quoted in backquotes.
  EXPECT_EQ(db->GetDateColumn(*at), QStringLiteral("`at`"));
  ExpectDateBuckets(*db, *at, QStringLiteral("ev"));
}
} // namespace
