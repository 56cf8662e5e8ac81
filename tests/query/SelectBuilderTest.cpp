// SPDX-License-Identifier: GPL-3.0-or-later
// The query builder: its entries and checks, and the statement as exact text per engine; on
// SQLite and MariaDB the statement returns the joined rows.
#include "query/SelectBuilder.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/DbTestRecords.h"
#include "catalog/DriverId.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "support/CaseName.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {
// orders (shop_id, order_no) ← order_items on both columns; orders.customer_id → customers.id.
TSelectCatalog OrdersCatalog() {
  // AddTables lists this catalog as entry 0 orders, entry 1 order_items (incoming) and entry 2
  // customers (outgoing). The numbers in the cases below refer to these entries.
  TSelectCatalog catalog;
  catalog.table = QStringLiteral("orders");
  catalog.incoming.push_back({QStringLiteral("order_items"),
                              QStringLiteral("orders"),
                              {{QStringLiteral("shop_id"), QStringLiteral("shop_id")},
                               {QStringLiteral("order_no"), QStringLiteral("order_no")}}});
  catalog.outgoing.push_back({QStringLiteral("orders"),
                              QStringLiteral("customers"),
                              {{QStringLiteral("customer_id"), QStringLiteral("id")}}});
  catalog.columns.insert(QStringLiteral("orders"), {"shop_id", "order_no", "customer_id"});
  catalog.columns.insert(QStringLiteral("order_items"), {"shop_id", "order_no", "item"});
  catalog.columns.insert(QStringLiteral("customers"), {"id", "name"});
  return catalog;
}

struct TBuildCase {
  const char* name;
  const char* engine;
  // The steps run in field order: tables are checked first, then fields, then tables are
  // unchecked. Unchecking a table also clears its field, so a case can drop a table together with
  // its fields.
  std::vector<int> tables;     // table entries checked (in order)
  std::vector<int> fields;     // field entries checked, then
  std::vector<int> unchecked;  // table entries unchecked
  bool useAlias;
  const char* join;
  bool limit;
  const char* expected;
};

// With no field checked, the statement selects count(*). MySQL and SQLite add "LIMIT 0, 500",
// while MS SQL uses "TOP 500". The two-column key joins on both columns with AND. Aliases appear
// only when more than one table is used.
const TBuildCase kBuildCases[] = {
    {"one table without fields counts with the MySQL limit", "MYSQL", {}, {}, {}, true, "JOIN", true,
     "SELECT\r\n  count(*)\r\nFROM\r\n  `orders`\r\nLIMIT 0, 500"},
    {"one table without fields counts with the MS SQL limit", "MSSQL", {}, {}, {}, true, "JOIN", true,
     "SELECT TOP 500 \r\n  count(*)\r\nFROM\r\n  [orders]"},
    {"one table with its fields on SQLite", "SQLITE", {}, {0}, {}, true, "JOIN", true,
     "SELECT\r\n  `shop_id`, `order_no`, `customer_id`\r\nFROM\r\n  `orders`\r\nLIMIT 0, 500"},
    {"one table without the limit", "MYSQL", {}, {}, {}, true, "JOIN", false, "SELECT\r\n  count(*)\r\nFROM\r\n  `orders`"},
    {"a two-column key with aliases", "MYSQL", {1}, {0, 1}, {}, true, "JOIN", true,
     "SELECT\r\n  `o`.`shop_id`, `o`.`order_no`, `o`.`customer_id`\r\n  , `oI`.`shop_id`, `oI`.`order_no`, `oI`.`item`"
     "\r\nFROM\r\n  `orders` as `o`\r\n  JOIN `order_items` as `oI` ON `oI`.`shop_id` = `o`.`shop_id`  AND "
     "`oI`.`order_no` = `o`.`order_no` \r\nLIMIT 0, 500"},
    {"an outgoing key without aliases as a LEFT JOIN", "MSSQL", {2}, {0}, {}, false, "LEFT JOIN", true,
     "SELECT TOP 500 \r\n  [orders].[shop_id], [orders].[order_no], [orders].[customer_id]\r\nFROM\r\n  [orders]"
     "\r\n  LEFT JOIN [customers] ON [orders].[customer_id] = [customers].[id] "},
    {"three tables on SQLite, fields of a linked table only", "SQLITE", {1, 2}, {2}, {}, true, "RIGHT JOIN", false,
     "SELECT\r\n  `c`.`id`, `c`.`name`\r\nFROM\r\n  `orders` as `o`"
     "\r\n  RIGHT JOIN `order_items` as `oI` ON `oI`.`shop_id` = `o`.`shop_id`  AND `oI`.`order_no` = `o`.`order_no` "
     "\r\n  RIGHT JOIN `customers` as `c` ON `o`.`customer_id` = `c`.`id` "},
    {"an unchecked table is dropped with its fields", "MYSQL", {1, 2}, {0, 1}, {1}, true, "JOIN", false,
     "SELECT\r\n  `o`.`shop_id`, `o`.`order_no`, `o`.`customer_id`\r\nFROM\r\n  `orders` as `o`\r\n  JOIN `customers` as "
     "`c` ON `o`.`customer_id` = `c`.`id` "},
};

class BuildQueryCases : public ::testing::TestWithParam<TBuildCase> {};

TEST_P(BuildQueryCases, WritesTheStatement) {
  const TBuildCase& c = GetParam();
  TDb db;
  db.driverId = StoredDriverId(TestEngine(c.engine));
  TSelectBuilder builder;
  builder.AddTables(OrdersCatalog());
  // Entry 0's field starts checked, so it is cleared first. That way only the fields a case lists
  // are selected.
  builder.SetFieldChecked(0, false);
  for (const int entry : c.tables) builder.SetTableChecked(entry, true);
  for (const int entry : c.fields) builder.SetFieldChecked(entry, true);
  for (const int entry : c.unchecked) builder.SetTableChecked(entry, false);
  builder.useAlias = c.useAlias;
  builder.join = QString::fromLatin1(c.join);
  builder.limit = c.limit;
  EXPECT_EQ(builder.BuildQuery(db).toStdString(), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildQueryCases, ::testing::ValuesIn(kBuildCases), TCaseName());

// The second incoming key to order_items adds no second entry in a row. refunds has no columns in
// the catalog, so checking it leaves it out of the statement.
TEST(SelectBuilder, ListsTheTableThenIncomingThenOutgoingWithoutRepeatsInARow) {
  TSelectCatalog catalog = OrdersCatalog();
  catalog.incoming.push_back({QStringLiteral("order_items"), QStringLiteral("orders"), {}});  // a second key, same table
  catalog.incoming.push_back({QStringLiteral("refunds"), QStringLiteral("orders"), {}});
  TSelectBuilder builder;
  builder.AddTables(catalog);
  EXPECT_EQ(builder.Entries(), QStringList({"orders", " -> order_items", " -> refunds", " <- customers"}));
  EXPECT_EQ(builder.TableAliases(), QStringList({"o", "oI", "r", "c"}));
  EXPECT_EQ(ClearTableName(QStringLiteral(" <- customers")), QStringLiteral("customers"));
  // refunds is not a table of the connection: checked, it is left out.
  builder.SetTableChecked(2, true);
  TDb db;
  db.driverId = StoredDriverId(TEngine::MySql);
  EXPECT_FALSE(builder.BuildQuery(db).contains(QStringLiteral("refunds")));
}

// Entry 0's table starts checked and cannot be unchecked. Checking a field checks its table, and
// the join choices show only while more than one table is checked.
TEST(SelectBuilder, ChecksFollowTheirRules) {
  TSelectBuilder builder;
  builder.AddTables(OrdersCatalog());
  EXPECT_TRUE(builder.TableChecked(0));
  EXPECT_TRUE(builder.FieldChecked(0));
  EXPECT_FALSE(builder.JoinChoicesShown());
  // A field checks its table.
  builder.SetFieldChecked(1, true);
  EXPECT_TRUE(builder.TableChecked(1));
  EXPECT_TRUE(builder.JoinChoicesShown());
  // Unchecking a table unchecks its field.
  builder.SetTableChecked(1, false);
  EXPECT_FALSE(builder.FieldChecked(1));
  EXPECT_FALSE(builder.JoinChoicesShown());
  // The first table stays checked, its field does not.
  builder.SetTableChecked(0, false);
  EXPECT_TRUE(builder.TableChecked(0));
  builder.SetFieldChecked(0, false);
  EXPECT_FALSE(builder.FieldChecked(0));
  EXPECT_EQ(builder.CheckedTableCount(), 1);
}

class SelectBuilderLiveTest : public TLiveCatalogTest {
protected:
  // orders and their items on a two-column key (`items` is the items table's name), built,
  // run, and compared with the joined rows.
  static void JoinsOrdersAndItems(TDb& db, const QString& items) {
    // fTable quotes the name for the engine. The back-quote variant below depends on this, both
    // here and in the builder's own quoting.
    const QString t = db.fTable(items);
    RunOrFail(db, QStringLiteral("CREATE TABLE orders (shop_id INTEGER NOT NULL, order_no INTEGER NOT NULL, "
                                 "PRIMARY KEY (shop_id, order_no))"));
    RunOrFail(db, QStringLiteral("CREATE TABLE %1 (shop_id INTEGER NOT NULL, order_no INTEGER NOT NULL, item "
                                 "VARCHAR(20), FOREIGN KEY (shop_id, order_no) REFERENCES orders (shop_id, order_no))")
                      .arg(t));
    RunOrFail(db, QStringLiteral("INSERT INTO orders VALUES (1, 1), (1, 2), (2, 1)"));
    RunOrFail(db, QStringLiteral("INSERT INTO %1 VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c'), (1, 2, 'd')").arg(t));
    ASSERT_TRUE(db.dbConnect());
    TSelectBuilder builder;
    builder.AddTables(ReadSelectCatalog(db, QStringLiteral("orders")));
    ASSERT_EQ(builder.Entries(), QStringList({"orders", " -> " + items}));
    builder.SetFieldChecked(0, false);
    builder.SetFieldChecked(1, true);
    const QString statement = builder.BuildQuery(db);
    EXPECT_TRUE(statement.contains(QStringLiteral(" AND "))) << statement.toStdString();
    // One row per item: a join on shop_id alone would pair each item of shop 1 with both of
    // its orders (seven rows).
    QStringList rows = FirstColumn(db, statement).split(QLatin1Char('|'));
    // The statement fixes no row order, so the first-column values, joined by '|', are sorted
    // before they are compared. The four items have shop_id 1, 1, 2 and 1.
    rows.sort();
    EXPECT_EQ(rows, QStringList({"1", "1", "1", "2"}));
  }

  void JoinsOnATwoColumnKey(TDb& db) { JoinsOrdersAndItems(db, QStringLiteral("order_items")); }
  void JoinsATableWithABackQuote(TDb& db) { JoinsOrdersAndItems(db, QStringLiteral("order`items")); }
};

// The macro runs the fixture method once on SQLite and once on MariaDB.
KESTREL_SQLITE_AND_MARIADB_TEST(SelectBuilderLiveTest, JoinsOnATwoColumnKey)
KESTREL_SQLITE_AND_MARIADB_TEST(SelectBuilderLiveTest, JoinsATableWithABackQuote)
} // namespace
