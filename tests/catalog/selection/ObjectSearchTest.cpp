// SPDX-License-Identifier: GPL-3.0-or-later
// The search commands' matching on real engines: tables by column (views too), the value query
// run on the server, tables by index, routines by their text; and a stop before the end.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/selection/ColumnValueQuery.h"
#include "catalog/selection/ObjectSearch.h"
#include "catalog/selection/QuotedNameList.h"
#include "catalog/selection/TableFilter.h"
#include "foundation/thread/TObjectLoop.h"

#include <QTemporaryDir>

namespace {

// orders (id, CUSTOMER_ID, note), customers, items with an index on order_id, a table named
// a`b and one named "x, y", both with customer_id, and a view over orders.
void CreateSearchShop(TDb& db) {
  // Only the MySQL family gets a table comment, with its apostrophe doubled; the TABLE_COMMENT
  // expectation later depends on the other engines having none.
  const bool maria = db.isMySql();
  RunOrFail(db, QStringLiteral("CREATE TABLE orders (id INT PRIMARY KEY, CUSTOMER_ID INT, note VARCHAR(40))") +
                    (maria ? QStringLiteral(" COMMENT='it''s the orders'") : QString()));
  RunOrFail(db, QStringLiteral("CREATE TABLE customers (customer_id INT PRIMARY KEY, name VARCHAR(40))"));
  RunOrFail(db, QStringLiteral("CREATE TABLE items (item INT, order_id INT)"));
  RunOrFail(db, QStringLiteral("CREATE INDEX ix_items_order ON items (order_id)"));
  // fTable quotes the names with a backquote and with a comma and space in each engine's way, so
  // these tables exist everywhere.
  RunOrFail(db, QStringLiteral("CREATE TABLE ") + db.fTable(QStringLiteral("a`b")) + QStringLiteral(" (customer_id INT)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE ") + db.fTable(QStringLiteral("x, y")) + QStringLiteral(" (customer_id INT)"));
  RunOrFail(db, QStringLiteral("CREATE VIEW v_orders AS SELECT customer_id, note FROM orders"));
  // fValue writes the engine's literal for the apostrophe and backslash; this row is what the
  // exact "=" search must find, and the NULL note of order 3 is never counted.
  RunOrFail(db, QStringLiteral("INSERT INTO orders VALUES (1, 7, 'box'), (2, 7, ") + db.fValue(QStringLiteral("it's a\\b")) +
                    QStringLiteral("), (3, 8, NULL)"));
  RunOrFail(db, QStringLiteral("INSERT INTO customers VALUES (7, 'Ann'), (8, 'Bob')"));
  RunOrFail(db, QStringLiteral("INSERT INTO ") + db.fTable(QStringLiteral("a`b")) + QStringLiteral(" VALUES (7)"));
}

// Takes a copy and sorts it, so the caller's list keeps the search's order.
QStringList Sorted(QStringList names) {
  names.sort();
  return names;
}

QStringList TableNames(const std::vector<TColumnMatch>& matches) {
  QStringList names;
  for (const TColumnMatch& match : matches) names << match.table->Name;
  return names;
}

// The members taking a TDb are bodies registered below with the KESTREL_ macros for SQLite,
// MariaDB and PostgreSQL; the one loop is shared by all searches.
class ObjectSearchTest : public TLiveCatalogTest {
protected:
  void ColumnSearchListsTablesAndViews(TDb& db);
  void ValueQueryCountsOnTheServer(TDb& db);
  void IndexSearchByNameAndColumn(TDb& db);
  void AStopEndsWithNothing(TDb& db);
  TObjectLoop loop;
};

void ObjectSearchTest::ColumnSearchListsTablesAndViews(TDb& db) {
  CreateSearchShop(db);
  db.dbConnect();
  // The column name is matched whatever its letter case; false keeps views, so v_orders is found
  // through its customer_id.
  const auto all = TablesWithColumn(db, loop, QStringLiteral("Customer_Id"), false);
  ASSERT_TRUE(all.has_value());
  const QStringList names = TableNames(*all);
  EXPECT_EQ(Sorted(names), (QStringList{"a`b", "customers", "orders", "v_orders", "x, y"}));
  // The column keeps each table's own spelling.
  for (const TColumnMatch& match : *all) {
    if (match.table->Name == QStringLiteral("orders")) {
      // PostgreSQL folds an unquoted name to lower case.
      EXPECT_EQ(match.column, db.isPostgres() ? QStringLiteral("customer_id") : QStringLiteral("CUSTOMER_ID"));
    }
    if (match.table->Name == QStringLiteral("customers")) {
      EXPECT_EQ(match.column, QStringLiteral("customer_id"));
    }
  }
  const auto tablesOnly = TablesWithColumn(db, loop, QStringLiteral("customer_id"), true);
  ASSERT_TRUE(tablesOnly.has_value());
  EXPECT_FALSE(TableNames(*tablesOnly).contains(QStringLiteral("v_orders")));
  // v_orders also has note, but with true only tables are kept.
  const auto one = TablesWithColumn(db, loop, QStringLiteral("NOTE"), true);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(TableNames(*one), QStringList{QStringLiteral("orders")});
  // No match gives an engaged but empty result, unlike a stop.
  const auto none = TablesWithColumn(db, loop, QStringLiteral("nothing"), false);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());

  // The list text names exactly the found tables, read back through the table filter.
  const QString list = QuotedNameListText(db, names);
  QStringList upper;
  for (const QString& name : names) upper << name.toUpper();
  EXPECT_EQ(searchStringToListBox(db, list), upper);
  // The matcher built on that list passes exactly the found tables, in the order the search
  // returned them.
  const TTableMatcher matcher(db, TTableFilter{list, false, false, false});
  QStringList passing;
  for (const auto& table : *db.GetTables())
    if (matcher.Passes(*table)) passing << table->Name;
  EXPECT_EQ(passing, names);
}
KESTREL_SQLITE_AND_MARIADB_TEST(ObjectSearchTest, ColumnSearchListsTablesAndViews)
KESTREL_POSTGRES_TEST(ObjectSearchTest, ColumnSearchListsTablesAndViews)

void ObjectSearchTest::ValueQueryCountsOnTheServer(TDb& db) {
  CreateSearchShop(db);
  db.dbConnect();
  const auto found = TablesWithColumn(db, loop, QStringLiteral("note"), false);
  ASSERT_TRUE(found.has_value());
  // '%o%' matches only "box" in orders, and the same row through the view, so two parts give one
  // "union all".
  const QString like = ColumnValueQuery(db, *found, QStringLiteral("%o%"), QStringLiteral("like"));
  EXPECT_EQ(like.count(QStringLiteral(" union all ")), 1);
  // The query is wrapped and ordered by table name for a stable order; FirstColumn's rows come
  // back joined by "|".
  const QString ordered = QStringLiteral("SELECT %1 FROM (") + like + QStringLiteral(") t ORDER BY TABLE_NAME");
  EXPECT_EQ(FirstColumn(db, ordered.arg(QStringLiteral("TABLE_NAME"))), QStringLiteral("orders|v_orders"));
  EXPECT_EQ(FirstColumn(db, ordered.arg(QStringLiteral("RECORDS"))), QStringLiteral("1|1"));
  // The view's comment is always empty; only MySQL has one for orders.
  EXPECT_EQ(FirstColumn(db, ordered.arg(QStringLiteral("TABLE_COMMENT"))),
            db.isMySql() ? QStringLiteral("it's the orders|") : QStringLiteral("|"));
  // A value with an apostrophe and a backslash is one literal.
  const QString exact = ColumnValueQuery(db, *found, QStringLiteral("it's a\\b"), QStringLiteral("="));
  // The exact value finds its one row in orders and again through the view.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT RECORDS FROM (") + exact + QStringLiteral(") t ORDER BY TABLE_NAME")),
            QStringLiteral("1|1"));
}
KESTREL_SQLITE_AND_MARIADB_TEST(ObjectSearchTest, ValueQueryCountsOnTheServer)
KESTREL_POSTGRES_TEST(ObjectSearchTest, ValueQueryCountsOnTheServer)

void ObjectSearchTest::IndexSearchByNameAndColumn(TDb& db) {
  CreateSearchShop(db);
  db.dbConnect();
  // "x_items" is part of ix_items_order, so with false the index name is matched by substring.
  const auto byName = TablesWithIndex(db, loop, QStringLiteral("x_items"), false);
  ASSERT_TRUE(byName.has_value());
  ASSERT_EQ(byName->size(), 1U);
  EXPECT_EQ(byName->front()->Name, QStringLiteral("items"));
  // "ID" is the key of orders, not a word of ORDER_ID or CUSTOMER_ID.
  const auto byColumn = TablesWithIndex(db, loop, QStringLiteral("id"), true);
  ASSERT_TRUE(byColumn.has_value());
  ASSERT_EQ(byColumn->size(), 1U);
  EXPECT_EQ(byColumn->front()->Name, QStringLiteral("orders"));
  // Upper case still finds the index on order_id.
  const auto orderId = TablesWithIndex(db, loop, QStringLiteral("ORDER_ID"), true);
  ASSERT_TRUE(orderId.has_value());
  ASSERT_EQ(orderId->size(), 1U);
  EXPECT_EQ(orderId->front()->Name, QStringLiteral("items"));
  const auto none = TablesWithIndex(db, loop, QStringLiteral("nothing"), false);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}
KESTREL_SQLITE_AND_MARIADB_TEST(ObjectSearchTest, IndexSearchByNameAndColumn)
KESTREL_POSTGRES_TEST(ObjectSearchTest, IndexSearchByNameAndColumn)

void ObjectSearchTest::AStopEndsWithNothing(TDb& db) {
  CreateSearchShop(db);
  db.dbConnect();
  int breaths = 0;
  // The breath is called during the search; at its second call a stop is asked, so the search
  // gives an empty optional, not a partial list.
  loop.SetBreath([&] {
    if (++breaths == 2) loop.AskStop();
  });
  EXPECT_FALSE(TablesWithColumn(db, loop, QStringLiteral("customer_id"), false).has_value());
  // Reset and an empty breath let the next search run to its end.
  loop.Reset();
  loop.SetBreath({});
  EXPECT_TRUE(TablesWithIndex(db, loop, QStringLiteral("ix"), false).has_value());
}
KESTREL_SQLITE_AND_MARIADB_TEST(ObjectSearchTest, AStopEndsWithNothing)
KESTREL_POSTGRES_TEST(ObjectSearchTest, AStopEndsWithNothing)

TEST_F(ObjectSearchTest, MariaDbColumnsAreReadOnceForAllTables) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  CreateSearchShop(db);
  db.dbConnect();
  const QString columnsRead = QStringLiteral("`INFORMATION_SCHEMA`.`COLUMNS`");
  // Statements counts those reading INFORMATION_SCHEMA.COLUMNS; the first search adds one and the
  // second none, so the column list is read once and reused.
  const int before = Statements(columnsRead);
  ASSERT_TRUE(TablesWithColumn(db, loop, QStringLiteral("customer_id"), false).has_value());
  EXPECT_EQ(Statements(columnsRead), before + 1);
  ASSERT_TRUE(TablesWithColumn(db, loop, QStringLiteral("note"), false).has_value());
  EXPECT_EQ(Statements(columnsRead), before + 1);
}

TEST_F(ObjectSearchTest, MariaDbRoutinesByTextAndWholeWords) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  CreateSearchShop(db);
  RunOrFail(db, QStringLiteral("CREATE PROCEDURE p_count() BEGIN SELECT count(*) FROM orders; END"));
  RunOrFail(db, QStringLiteral("CREATE FUNCTION f_one() RETURNS INT DETERMINISTIC RETURN 1"));
  db.dbConnect();
  // "ord" occurs only in p_count's body (it names orders); f_one holds no such text.
  const auto substring = RoutinesWithText(db, loop, QStringLiteral("ord"), false);
  ASSERT_TRUE(substring.has_value());
  ASSERT_EQ(substring->size(), 1U);
  EXPECT_EQ(substring->front()->Name, QStringLiteral("p_count"));
  // With whole words "ORD" matches nothing, while "ORDERS" finds the procedure in spite of letter
  // case.
  const auto whole = RoutinesWithText(db, loop, QStringLiteral("ORD"), true);
  ASSERT_TRUE(whole.has_value());
  EXPECT_TRUE(whole->empty());
  const auto word = RoutinesWithText(db, loop, QStringLiteral("ORDERS"), true);
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(word->size(), 1U);
}

TEST_F(ObjectSearchTest, SqliteHasNoRoutinesToFind) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("t.db")));
  CreateSearchShop(*db);
  db->dbConnect();
  // SQLite has no routines, so the search succeeds with an empty list rather than stopping.
  const auto found = RoutinesWithText(*db, loop, QStringLiteral("orders"), false);
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->empty());
}
} // namespace
