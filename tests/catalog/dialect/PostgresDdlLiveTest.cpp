// SPDX-License-Identifier: GPL-3.0-or-later
// PostgreSQL's schema statements run on the test server: tables, columns (rows kept through a
// type change), keys, indexes, comments and routines; a change of several statements runs
// whole or not at all.
#include "LiveDialectTest.h"

#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/KeyDdl.h"
#include "catalog/schema/ColumnEditScript.h"
#include "catalog/schema/FakeKeyWrite.h"
#include "catalog/schema/ForeignKeySql.h"
#include "catalog/schema/TableSql.h"
#include "query/TrunSql.h"

#include <gtest/gtest.h>

namespace {
// These tests run against a PostgreSQL test server. Each one works in the schema set up by
// TFreshPostgresSchema, and the SQL checks all read current_schema().
class PostgresDdlLiveTest : public TLiveDialectTest {
protected:
  // Forgets the catalog read so far: the next look-up reads the server's.
  static void Reread(TDb& db) {
    db.tables.reset();
    db.Columns.reset();
    db.indexes.reset();
    db.fks.reset();
    // The per-table key state is dropped along with the caches, so keys are looked up again as
    // well.
    db.keysByTable = false;
    db.keysOfTables.clear();
  }
  // Returns one entry per column, in ordinal order, as "name type is_nullable default", with "-"
  // when there is no default. The entries are joined by '|', as the expected texts show. The table
  // name is passed as a literal through fValue.
  static QString ColumnFacts(TDb& db, const QString& table) {
    return FirstColumn(db, QStringLiteral("SELECT column_name || ' ' || data_type || ' ' || is_nullable || ' ' || "
                                          "COALESCE(column_default, '-') FROM information_schema.columns "
                                          "WHERE table_schema = current_schema() AND table_name = ") +
                               db.fValue(table) + QStringLiteral(" ORDER BY ordinal_position"));
  }
  // Rereads the catalog first, so indexes that were just created or dropped are seen. Returns the
  // names joined by '|', or an empty string when the table has no index list.
  static QString IndexNames(TDb& db, const QString& table) {
    Reread(db);
    QStringList names;
    if (const TIndexList* list = db.GetIndexes(table))
      for (const auto& index : *list) names << index->name;
    return names.join(QLatin1Char('|'));
  }
};

TEST_F(PostgresDdlLiveTest, TableAndColumnStatementsRunAndATypeChangeKeepsTheRows) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  // The made table has an integer id that is NOT NULL with no column default, since it is an
  // identity column. The later checks rely on that.
  RunOrFail(db, SqlCreateTable(db, QStringLiteral("items")));
  RunOrFail(db, SqlAddColumn(db, QStringLiteral("items"), QStringLiteral("code"), QStringLiteral("varchar(20)"), true, QString()));
  // The default value it's comes back from the server with its quote doubled, as 'it''s'::text.
  RunOrFail(db, SqlAddColumn(db, QStringLiteral("items"), QStringLiteral("note"), QStringLiteral("text"), false, QStringLiteral("it's")));
  // The three code values are '12', ' 7' with a leading space, and NULL. The type change below
  // must turn all of them into integers.
  RunOrFail(db, QStringLiteral("INSERT INTO items (code) VALUES ('12'), (' 7'), (NULL)"));
  EXPECT_EQ(ColumnFacts(db, QStringLiteral("items")),
            QStringLiteral("id integer NO -|code character varying YES -|note text NO 'it''s'::text"));

  // The column edit is built from the catalog, so the catalog must be reread after the columns
  // added above.
  Reread(db);
  const TColumn* code = db.GetColumnByName(QStringLiteral("items"), QStringLiteral("code"));
  ASSERT_NE(code, nullptr);
  // Changes code to a nullable integer with default "(0)". The rows survive the cast: ' 7' becomes
  // 7 and NULL stays NULL. The server then reports the default as 0.
  EXPECT_TRUE(TrunSql::RunBatches(ColumnEditScript(db, *code, QStringLiteral("code"), QStringLiteral("integer"), true, QStringLiteral("(0)")), db));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT code FROM items ORDER BY id")), QStringLiteral("12|7|NULL"));
  EXPECT_EQ(ColumnFacts(db, QStringLiteral("items")),
            QStringLiteral("id integer NO -|code integer YES 0|note text NO 'it''s'::text"));

  // Renamed, the default gone and NULL allowed; the identity column's type widened.
  Reread(db);
  const TColumn* note = db.GetColumnByName(QStringLiteral("items"), QStringLiteral("note"));
  ASSERT_NE(note, nullptr);
  // An empty default removes the old default. The true argument allows NULL.
  EXPECT_TRUE(TrunSql::RunBatches(ColumnEditScript(db, *note, QStringLiteral("remark"), QStringLiteral("text"), true, QString()), db));
  const TColumn* id = db.GetColumnByName(QStringLiteral("items"), QStringLiteral("id"));
  ASSERT_NE(id, nullptr);
  // The identity column is widened to bigint and stays NOT NULL.
  EXPECT_TRUE(TrunSql::RunBatches(ColumnEditScript(db, *id, QStringLiteral("id"), QStringLiteral("bigint"), false, QString()), db));
  RunOrFail(db, QStringLiteral("INSERT INTO items (code) VALUES (5)"));
  EXPECT_EQ(ColumnFacts(db, QStringLiteral("items")), QStringLiteral("id bigint NO -|code integer YES 0|remark text YES -"));
  // Three rows came before this insert, so an id of 4 shows that the identity sequence kept
  // counting through the change to bigint.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT id || ':' || code FROM items WHERE code = 5")), QStringLiteral("4:5"));

  RunOrFail(db, getSqlDropColumn(db, QStringLiteral("items"), QStringLiteral("remark")));
  Reread(db);
  // GetSqlDescription writes the table comment; the quote in it's must come through intact. An
  // empty description clears it, so obj_description returns NULL.
  RunOrFail(db, db.GetSqlDescription(*db.GetTableByName(QStringLiteral("items")), QStringLiteral("it's stock")));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT obj_description(CAST('items' AS regclass), 'pg_class')")), QStringLiteral("it's stock"));
  RunOrFail(db, db.GetSqlDescription(*db.GetTableByName(QStringLiteral("items")), QString()));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT obj_description(CAST('items' AS regclass), 'pg_class')")), QStringLiteral("NULL"));

  RunOrFail(db, SqlRenameTable(db, QStringLiteral("items"), QStringLiteral("goods")));
  // The catalog still holds the old name until it is reread. SqlDropTable needs the table under
  // its new name goods.
  Reread(db);
  RunOrFail(db, SqlDropTable(db, *db.GetTableByName(QStringLiteral("goods"))));
  // After the drop the fresh schema holds no tables at all.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()")), QStringLiteral("0"));
}

TEST_F(PostgresDdlLiveTest, KeysAndIndexesAreMadeAndDropped) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE parent (id integer NOT NULL, code text)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE child (id integer PRIMARY KEY, parent_id integer)"));
  // The arguments are name, table, columns, unique and primary. The last true makes a primary key.
  // The server names that key parent_pkey, not pk_parent, as the index list below shows.
  RunOrFail(db, GetSqlAddIndex(db, QStringLiteral("pk_parent"), QStringLiteral("parent"), db.fCol(QStringLiteral("id")), false, true));
  RunOrFail(db, GetSqlAddIndex(db, QStringLiteral("ux_code"), QStringLiteral("parent"), db.fCol(QStringLiteral("code")), true, false));
  RunOrFail(db, QStringLiteral("CREATE INDEX ix_lower ON parent (lower(code))"));
  // The expression index made directly in SQL is listed too, in the order the server returns it.
  EXPECT_EQ(IndexNames(db, QStringLiteral("parent")), QStringLiteral("parent_pkey|ux_code|ix_lower"));
  RunOrFail(db, GetSqlDropIndex(db, QStringLiteral("parent"), QStringLiteral("ix_lower")));
  RunOrFail(db, GetSqlDropIndex(db, QStringLiteral("parent"), QStringLiteral("ux_code")));
  EXPECT_EQ(IndexNames(db, QStringLiteral("parent")), QStringLiteral("parent_pkey"));

  const QList<TColumnPair> pairs = {{QStringLiteral("parent_id"), QStringLiteral("id")}};
  // The number 3 goes into the constraint name between the two table names, giving
  // FK_child_3_parent. The delete rule is kept, as onDelete shows after the reread.
  RunOrFail(db, SqlCreateFk(db, QStringLiteral("child"), QStringLiteral("parent"), pairs, QStringLiteral("CASCADE"), 3));
  Reread(db);
  const TFk* fk = db.GetFkByName(QStringLiteral("FK_child_3_parent"));
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(fk->onDelete, QStringLiteral("CASCADE"));
  RunOrFail(db, SqlDropConstraint(db, *fk));
  Reread(db);
  EXPECT_EQ(db.GetFkByName(QStringLiteral("FK_child_3_parent")), nullptr);

  // A virtual key: its rows go, the tables stay as they are.
  const qint64 fakeId = WriteFakeFk(db, QStringLiteral("child"), QStringLiteral("parent"), pairs);
  Reread(db);
  const TFk* fake = db.GetFkByName(QStringLiteral("CONSTRAINT_FAKE_") + QString::number(fakeId));
  ASSERT_NE(fake, nullptr);
  // The drop text for a virtual key is two DELETE statements, so it runs through RunBatches rather
  // than RunOrFail.
  EXPECT_TRUE(TrunSql::RunBatches(SqlDropConstraint(db, *fake), db));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM _fake_fk")), QStringLiteral("0"));

  // Dropping the primary key leaves the parent table with no index at all. A new key on code is
  // again named parent_pkey by the server.
  RunOrFail(db, GetSqlDropPK(db, QStringLiteral("parent")));
  EXPECT_EQ(IndexNames(db, QStringLiteral("parent")), QString());
  RunOrFail(db, GetSqlAddPK(db, QStringLiteral("parent"), db.fCol(QStringLiteral("code"))));
  EXPECT_EQ(IndexNames(db, QStringLiteral("parent")), QStringLiteral("parent_pkey"));
}

TEST_F(PostgresDdlLiveTest, RoutinesAreDroppedAndRenamedByTheirArgumentList) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  // There are two overloads of twice, so a rename or drop by name alone would be ambiguous. Each
  // routine below is picked out by its argument list.
  RunOrFail(db, QStringLiteral("CREATE FUNCTION twice(n integer) RETURNS integer LANGUAGE sql AS 'SELECT n * 2'"));
  RunOrFail(db, QStringLiteral("CREATE FUNCTION twice(t text) RETURNS text LANGUAGE sql AS 'SELECT t || t'"));
  RunOrFail(db, QStringLiteral("CREATE PROCEDURE refill(IN n integer) LANGUAGE sql AS 'SELECT 1'"));
  RunOrFail(db, QStringLiteral("CREATE TABLE items (id integer)"));
  RunOrFail(db, QStringLiteral("CREATE FUNCTION touch() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END'"));
  RunOrFail(db, QStringLiteral("CREATE TRIGGER items_touch BEFORE INSERT ON items FOR EACH ROW EXECUTE FUNCTION touch()"));
  const auto signatures = [&db] {
    return FirstColumn(db, QStringLiteral("SELECT p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ')' FROM pg_proc p "
                                          "WHERE p.pronamespace = CAST(current_schema() AS regnamespace) ORDER BY 1"));
  };
  // Builds a routine description with the given type, owning table and name. Its argument list is
  // set afterwards.
  const auto routine = [](const char* type, const char* name, const char* table, const char* arguments) {
    auto r = std::make_unique<TFunction>(QString::fromUtf8(type), QString(), QString::fromUtf8(table), QString(), QString::fromUtf8(name));
    r->Arguments = QString::fromUtf8(arguments);
    return r;
  };
  // Only the text overload is renamed, and only the integer overload is dropped. The procedure's
  // argument list keeps its IN mode.
  RunOrFail(db, db.getSqlRename(*routine("FUNCTION", "twice", "", "t text"), QStringLiteral("doubled")));
  RunOrFail(db, routine("FUNCTION", "twice", "", "n integer")->getSqlDrop(db));
  RunOrFail(db, db.getSqlRename(*routine("PROCEDURE", "refill", "", "IN n integer"), QStringLiteral("top_up")));
  // Signatures are sorted by text. The trigger function touch() is still there because nothing has
  // touched it yet.
  EXPECT_EQ(signatures(), QStringLiteral("doubled(t text)|top_up(IN n integer)|touch()"));
  // The renamed overload still runs: doubling 'ab' gives 'abab'.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT doubled('ab')")), QStringLiteral("abab"));
  RunOrFail(db, routine("PROCEDURE", "top_up", "", "IN n integer")->getSqlDrop(db));

  // A trigger rename and drop carry the owning table, items. The internal triggers that the server
  // makes for constraints are left out of the count.
  RunOrFail(db, db.getSqlRename(*routine("TRIGGER", "items_touch", "items", ""), QStringLiteral("items_stamp")));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT tgname FROM pg_trigger WHERE NOT tgisinternal")), QStringLiteral("items_stamp"));
  RunOrFail(db, routine("TRIGGER", "items_stamp", "items", "")->getSqlDrop(db));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal")), QStringLiteral("0"));
}

TEST_F(PostgresDdlLiveTest, AFailingStepOfAChangeLeavesTheTablesAsTheyWere) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE customers (id integer PRIMARY KEY, name text)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE orders (id integer PRIMARY KEY, customer_id integer "
                               "CONSTRAINT orders_customer_fk REFERENCES customers (id))"));
  RunOrFail(db, QStringLiteral("INSERT INTO customers VALUES (1, 'Ann'), (2, NULL)"));
  RunOrFail(db, QStringLiteral("INSERT INTO orders VALUES (10, 1)"));
  // The referencing column is read by a view, so its type cannot change: the last steps fail
  // after the key was dropped and the customers' key column changed.
  RunOrFail(db, QStringLiteral("CREATE VIEW order_list AS SELECT id, customer_id FROM orders"));
  // A snapshot of both tables' columns is taken before the change, to compare against after it
  // fails.
  const QString before = ColumnFacts(db, QStringLiteral("customers")) + QLatin1Char('/') + ColumnFacts(db, QStringLiteral("orders"));
  Reread(db);
  const TColumn* id = db.GetColumnByName(QStringLiteral("customers"), QStringLiteral("id"));
  ASSERT_NE(id, nullptr);
  const QString script = ColumnEditScript(db, *id, QStringLiteral("customer_no"), QStringLiteral("bigint"), false, QString());
  // Changing a referenced key column gives four batches: drop the referencing key, alter
  // customers.id, alter orders.customer_id, then add the key back.
  ASSERT_EQ(script.count(QStringLiteral("\r\nGO\r\n")), 4) << script.toStdString();
  boxes->queueAnswer(mrNo);  // the error is not passed to the assistant
  // The third batch fails because the view reads customer_id. The earlier batches are undone too:
  // the columns match the snapshot and the key is still there.
  EXPECT_FALSE(TrunSql::RunBatches(script, db));
  EXPECT_EQ(ColumnFacts(db, QStringLiteral("customers")) + QLatin1Char('/') + ColumnFacts(db, QStringLiteral("orders")), before);
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'f'")), QStringLiteral("orders_customer_fk"));

  // One batch of two statements: the rename goes back when NOT NULL fails on a NULL name.
  Reread(db);
  const TColumn* name = db.GetColumnByName(QStringLiteral("customers"), QStringLiteral("name"));
  ASSERT_NE(name, nullptr);
  boxes->queueAnswer(mrNo);
  // Renaming name to full_name and making it NOT NULL fails on customer 2, whose name is NULL. The
  // rename, which is in the same batch, is undone as well.
  EXPECT_FALSE(TrunSql::RunBatches(ColumnEditScript(db, *name, QStringLiteral("full_name"), QStringLiteral("text"), false, QString()), db));
  EXPECT_EQ(ColumnFacts(db, QStringLiteral("customers")), QStringLiteral("id integer NO -|name text YES -"));

  // Without the view the same change runs whole, the rows and the key kept.
  RunOrFail(db, QStringLiteral("DROP VIEW order_list"));
  // The same script now runs whole. Both columns become bigint, the rows and their join survive,
  // and the key is re-created under its old name.
  EXPECT_TRUE(TrunSql::RunBatches(script, db));
  EXPECT_EQ(ColumnFacts(db, QStringLiteral("customers")), QStringLiteral("customer_no bigint NO -|name text YES -"));
  EXPECT_EQ(ColumnFacts(db, QStringLiteral("orders")), QStringLiteral("id integer NO -|customer_id bigint YES -"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT o.id || '>' || c.name FROM orders o JOIN customers c ON c.customer_no = o.customer_id")),
            QStringLiteral("10>Ann"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'f'")), QStringLiteral("orders_customer_fk"));
}
} // namespace
