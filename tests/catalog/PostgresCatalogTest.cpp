// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting to a real PostgreSQL server and reading the catalog of one schema.
#include "CatalogTestSupport.h"
#include "LiveSql.h"

#include "catalog/TDb.h"
#include "catalog/connlist/ConnectionFields.h"
#include "catalog/schema/FakeKeyWrite.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"

#include <gtest/gtest.h>

namespace {
using PostgresCatalogTest = TLiveCatalogTest;

// A wrong password raises ESqlError carrying the server's own wording. Neither the message nor the
// activity log may hold the password. Afterwards the right record still connects, so the failed
// attempt leaves nothing behind that blocks it.
TEST_F(PostgresCatalogTest, AWrongPasswordIsAClearErrorAndNeverLogged) {
  KESTREL_REQUIRE_POSTGRES(server);
  auto wrong = PostgresRecord(server);
  wrong->password = QStringLiteral("Wr0ng-Pg-Secret");
  try {
    wrong->dbConnect();
    FAIL() << "connecting with a wrong password succeeded";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("password authentication failed"))) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains(wrong->password));
  }
  EXPECT_FALSE(ActivityLogText().contains(wrong->password));
  EXPECT_FALSE(dbConnection.Connected());
  auto right = PostgresRecord(server);
  ASSERT_TRUE(right->dbConnect());
  EXPECT_EQ(dbConnection.Engine(), TEngine::Postgres);
  EXPECT_FALSE(ActivityLogText().contains(server.password));
}

TEST_F(PostgresCatalogTest, OneStatementPerKindReadsKeysIndexesAndCommentsOfTheSchema) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  // The self-reference uses ON DELETE SET NULL, and the id is an identity column, so both show up
  // in the columns and keys read below.
  const char* const customersTable =
      "CREATE TABLE customers (id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name text NOT NULL, "
      "email varchar(80), boss integer REFERENCES customers (id) ON DELETE SET NULL)";
  // The composite primary key is (order_no, line), and the foreign key sets only ON UPDATE. Its
  // delete rule must therefore come back as the default, NO ACTION.
  const char* const orderLines =
      "CREATE TABLE order_lines (order_no integer, line smallint, product serial, qty numeric(10,2) DEFAULT 1, "
      "customer integer, created timestamptz DEFAULT now(), PRIMARY KEY (order_no, line), "
      "FOREIGN KEY (customer) REFERENCES customers (id) ON UPDATE CASCADE)";
  // The single quotes in the comments are doubled for SQL, while the double quotes are kept.
  // ANALYZE comes after the 50 inserts so that the Rows value read below can be 50.
  Run(db, {customersTable,
           "COMMENT ON TABLE customers IS 'Who''s buying: \"all\" of them'",
           "COMMENT ON COLUMN customers.email IS 'it''s the \"mail\"'",
           orderLines,
           "CREATE UNIQUE INDEX customers_lower_email ON customers (lower(email))",
           "CREATE INDEX lines_open ON order_lines (customer, qty) WHERE qty > 0",
           "CREATE VIEW big_customers AS SELECT * FROM customers",
           "CREATE MATERIALIZED VIEW line_counts AS SELECT order_no, count(*) AS n FROM order_lines GROUP BY order_no",
           "INSERT INTO customers (name) SELECT 'c' || n FROM generate_series(1, 50) AS n",
           "ANALYZE customers"});
  // A table of another schema is not this connection's.
  Run(db, {"CREATE TABLE public.kestrel_elsewhere (x int)"});

  const TTableList* tables = db.GetTables();
  ASSERT_NE(tables, nullptr);
  QStringList names;
  for (const auto& t : *tables) names << t->Name;
  // The names come sorted, with the view and the materialized view among the tables. The table
  // made in public is absent.
  EXPECT_EQ(names, (QStringList{"big_customers", "customers", "line_counts", "order_lines"}));
  const TTable* customers = db.GetTableByName(QStringLiteral("customers"));
  ASSERT_NE(customers, nullptr);
  EXPECT_TRUE(customers->isTable());
  EXPECT_EQ(customers->Description, QStringLiteral("Who's buying: \"all\" of them"));
  EXPECT_EQ(customers->Rows, 50);
  // Even a table this small takes at least one 8192-byte page.
  EXPECT_GE(customers->Size, 8192);
  EXPECT_TRUE(db.GetTableByName(QStringLiteral("big_customers"))->isView());
  EXPECT_TRUE(db.GetTableByName(QStringLiteral("line_counts"))->isView());

  const TColumnList* columns = db.GetColumns(QStringLiteral("customers"));
  ASSERT_NE(columns, nullptr);
  // The columns come in their declared order: id, name, email, boss.
  ASSERT_EQ(columns->size(), 4u);
  EXPECT_TRUE(columns->at(0)->isPrimary());
  EXPECT_TRUE(columns->at(0)->isAutoIncrement());
  EXPECT_TRUE(columns->at(0)->isInteger());
  EXPECT_FALSE(columns->at(1)->isNullable);
  // The server reports varchar(80) under its long name.
  EXPECT_EQ(columns->at(2)->columnType, QStringLiteral("character varying(80)"));
  EXPECT_EQ(columns->at(2)->Description, QStringLiteral("it's the \"mail\""));
  const TColumnList* lines = db.GetColumns(QStringLiteral("order_lines"));
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->size(), 6u);
  EXPECT_TRUE(lines->at(0)->isPrimary());
  EXPECT_TRUE(lines->at(1)->isPrimary());
  // The serial column counts as auto-increment, just as the identity column does.
  EXPECT_TRUE(lines->at(2)->isAutoIncrement());  // serial
  EXPECT_EQ(lines->at(3)->defaultValue, QStringLiteral("1"));
  EXPECT_TRUE(lines->at(5)->isDateTime());
  EXPECT_NE(db.GetColumns(QStringLiteral("line_counts")), nullptr);

  const TIndexList* indexes = db.GetIndexes(QStringLiteral("customers"));
  ASSERT_NE(indexes, nullptr);
  // The primary key sorts ahead of the unique expression index.
  ASSERT_EQ(indexes->size(), 2u);
  EXPECT_TRUE(indexes->at(0)->is_primaryKey);
  EXPECT_EQ(indexes->at(0)->columns, QStringLiteral("id"));
  EXPECT_EQ(indexes->at(1)->name, QStringLiteral("customers_lower_email"));
  EXPECT_TRUE(indexes->at(1)->is_unique);
  // The index expression comes back as the server rewrites it, with the ::text cast it adds.
  EXPECT_EQ(indexes->at(1)->columns, QStringLiteral("lower(email::text)"));
  const TIndexList* lineIndexes = db.GetIndexes(QStringLiteral("order_lines"));
  ASSERT_NE(lineIndexes, nullptr);
  ASSERT_EQ(lineIndexes->size(), 2u);
  // The columns of a composite key are joined with a comma and no space.
  EXPECT_EQ(lineIndexes->at(0)->columns, QStringLiteral("order_no,line"));
  // The partial index's WHERE clause is appended to its access method.
  EXPECT_EQ(lineIndexes->at(1)->indexType, QStringLiteral("btree WHERE (qty > (0)::numeric)"));
  EXPECT_TRUE(lineIndexes->at(1)->containColumnInFirstPlace(QStringLiteral("customer")));

  // The customers list holds both the self-reference and the key from order_lines, so the loop
  // tells them apart by their owning table.
  const TFkList* toCustomers = db.GetFks(QStringLiteral("customers"));
  ASSERT_NE(toCustomers, nullptr);
  ASSERT_EQ(toCustomers->size(), 2u);
  for (const auto& fk : *toCustomers) {
    if (fk->table == QLatin1String("customers")) {
      EXPECT_EQ(fk->columnsCsv(false), QStringLiteral("boss"));
      EXPECT_EQ(fk->onDelete, QStringLiteral("SET NULL"));
    } else {
      EXPECT_EQ(fk->table, QStringLiteral("order_lines"));
      EXPECT_EQ(fk->onUpdate, QStringLiteral("CASCADE"));
      EXPECT_EQ(fk->onDelete, QStringLiteral("NO ACTION"));
    }
  }

  // Each kind was read once, for the whole schema.
  EXPECT_EQ(Statements(QStringLiteral("pg_total_relation_size")), 1);
  // Each catalog kind is counted by a fragment of its statement. A count of one means it was read
  // for the whole schema, not table by table.
  EXPECT_EQ(Statements(QStringLiteral("col_description(c.oid, a.attnum) AS \"DESCRIPTION\"")), 1);
  EXPECT_EQ(Statements(QStringLiteral("FROM pg_index x")), 1);
  EXPECT_EQ(Statements(QStringLiteral("FROM pg_constraint con")), 1);
  EXPECT_TRUE(boxes->shown.isEmpty());

  const QString script = db.GetScriptCreateTable(*db.GetTableByName(QStringLiteral("order_lines")), false);
  // The script uses CRLF line ends. order_no gets NOT NULL from being part of the primary key,
  // even though it was declared without it.
  EXPECT_TRUE(script.startsWith(QStringLiteral("CREATE TABLE order_lines (\r\n  order_no integer NOT NULL,\r\n"))) << script.toStdString();
  EXPECT_TRUE(script.contains(QStringLiteral("PRIMARY KEY (order_no, line)"))) << script.toStdString();
  EXPECT_TRUE(script.contains(QStringLiteral("CREATE INDEX lines_open ON"))) << script.toStdString();
  const QString comment = db.GetScriptCreateTable(*db.GetTableByName(QStringLiteral("customers")), false);
  // The table comment is written back with its single quote doubled again.
  EXPECT_TRUE(comment.contains(QStringLiteral("COMMENT ON TABLE customers IS 'Who''s buying: \"all\" of them';"))) << comment.toStdString();
  // The table in public lies outside the fresh schema, so it is dropped by hand.
  Run(db, {"DROP TABLE public.kestrel_elsewhere"});
}

// A virtual key written by WriteFakeFk must be found after the table and key caches are reset,
// which forces a fresh read. The key appears as an incoming key of parent, marked fake, and the
// table that stores it belongs to the connection's schema.
TEST_F(PostgresCatalogTest, VirtualForeignKeysAreKeptInTablesOfTheSchema) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE parent (id int PRIMARY KEY)", "CREATE TABLE child (id int PRIMARY KEY, parent_no int)"});
  const qint64 id = WriteFakeFk(db, QStringLiteral("child"), QStringLiteral("parent"), {{QStringLiteral("parent_no"), QStringLiteral("id")}});
  EXPECT_GT(id, 0);
  db.tables.reset();
  db.fks.reset();
  const TFkList* incoming = db.GetFks(QStringLiteral("parent"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 1u);
  EXPECT_TRUE(incoming->at(0)->fake);
  EXPECT_EQ(incoming->at(0)->table, QStringLiteral("child"));
  EXPECT_EQ(incoming->at(0)->columnsCsv(false), QStringLiteral("parent_no"));
  EXPECT_NE(db.GetTableByName(QStringLiteral("_fake_fk")), nullptr);  // in the connection's schema
}

TEST_F(PostgresCatalogTest, TheLastKeyIsReadWithoutSpoilingAnOpenTransaction) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE plain (a int)", "CREATE TABLE keyed (id serial PRIMARY KEY, a int)", "START TRANSACTION",
           "INSERT INTO plain VALUES (1)"});
  // Inside the open transaction, no sequence has handed out a value yet. After the insert into
  // keyed, the first serial value, 1, is returned.
  EXPECT_EQ(sql.LastInsertId(), 0);  // no sequence gave a value yet in this session
  Run(db, {"INSERT INTO plain VALUES (2)", "INSERT INTO keyed (a) VALUES (7)"});
  EXPECT_EQ(sql.LastInsertId(), 1);
  Run(db, {"COMMIT"});
  // The commit keeps both rows of plain, so reading the last key did not break the transaction.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM plain")), QStringLiteral("2"));
}

TEST_F(PostgresCatalogTest, DateBucketsOfATimestamp) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE ev (at timestamp)", "INSERT INTO ev VALUES ('2024-03-05 14:37:52')"});
  const TColumnList* columns = db.GetColumns(QStringLiteral("ev"));
  ASSERT_NE(columns, nullptr);
  ExpectDateBuckets(db, *columns->at(0), QStringLiteral("ev"));
}

TEST_F(PostgresCatalogTest, TheSchemaListOffersPublicFirst) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  ASSERT_TRUE(fresh.record->dbConnect());
  // The list puts public first and includes the fresh schema. The system schemas pg_catalog and
  // information_schema are left out.
  const QStringList schemas = ReadSchemaNames(sql);
  ASSERT_FALSE(schemas.isEmpty());
  EXPECT_EQ(schemas.first(), QStringLiteral("public"));
  EXPECT_TRUE(schemas.contains(fresh.name));
  EXPECT_FALSE(schemas.contains(QStringLiteral("pg_catalog")));
  EXPECT_FALSE(schemas.contains(QStringLiteral("information_schema")));
  EXPECT_TRUE(ReadDatabaseNames(*fresh.record, sql).contains(QStringLiteral("postgres")));
}
} // namespace
