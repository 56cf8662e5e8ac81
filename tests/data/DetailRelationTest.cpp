// SPDX-License-Identifier: GPL-3.0-or-later
// The detail grid's statement from a relation combo entry and the current master row, on a
// real SQLite file (virtual keys) and a real MariaDB database (a real foreign key).
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"

#include "catalog/TDb.h"
#include "data/DetailRelation.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TSql.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using TState = TDetailQuery::TState;

// The value with an apostrophe and a backslash that a broken quoting would lose.
const QString kTricky = QStringLiteral("O'Brien\\x");

// Loads a query into a grid the way the data view does: plain column names in row 0, rows
// from row 1 with their "." markers.
void LoadGrid(TDb& db, const QString& query, TStringGrid& grid) {
  ASSERT_TRUE(db.dbConnect());
  sql.SetText(query);
  sql.Open();
  grid.SetSize(sql.FieldCount() + 1, static_cast<int>(sql.RecordCount()) + 1);
  for (int c = 0; c < sql.FieldCount(); ++c) grid.SetCell(c + 1, 0, sql.Fields(c).FieldName());
  int row = 1;
  for (sql.First(); !sql.Eof(); sql.Next()) sql.AssignToStringGrid(grid, row++);
}

// The grid row whose first column holds `id`.
int RowOf(const TStringGrid& grid, const QString& id) {
  for (int row = 1; row < grid.RowCount(); ++row)
    if (grid.Cell(1, row) == id) return row;
  return -1;
}

// The relation combo's entries for a table, as the table selection fills them.
QStringList RelationEntries(TDb& db, const QString& table) {
  QStringList items;
  db.AssigneFkToToComboBox(table, items);
  db.AssigneFkFromToComboBox(table, items);
  return items;
}

// Orders and their items (items.order_code → orders.code), the same on every engine.
void CheckBothDirections(TDb& db, const QString& constraint) {
  const QString incoming = QStringLiteral("items (") + constraint + QLatin1Char(')');
  const QString outgoing = QStringLiteral(":order_code (") + constraint + QLatin1Char(')');
  ASSERT_TRUE(RelationEntries(db, QStringLiteral("orders")).contains(incoming));
  ASSERT_TRUE(RelationEntries(db, QStringLiteral("items")).contains(outgoing));

  TStringGrid orders;
  LoadGrid(db, QStringLiteral("SELECT * FROM orders ORDER BY id"), orders);
  // Incoming: the items of the order whose code holds an apostrophe and a backslash.
  TDetailQuery detail = BuildDetailQuery(db, incoming, orders, RowOf(orders, QStringLiteral("2")));
  ASSERT_EQ(detail.state, TState::Ready);
  EXPECT_EQ(detail.table, QStringLiteral("items"));
  EXPECT_EQ(detail.key, QStringLiteral("order_code"));
  EXPECT_EQ(detail.value, kTricky);
  EXPECT_EQ(detail.keyValues.value(QStringLiteral("order_code")), kTricky);
  EXPECT_EQ(FirstColumn(db, detail.statement), QStringLiteral("12|11"));  // default ordering: key descending
  // The order whose code is the same text without the backslash has its own item only.
  detail = BuildDetailQuery(db, incoming, orders, RowOf(orders, QStringLiteral("3")));
  EXPECT_EQ(FirstColumn(db, detail.statement), QStringLiteral("13"));

  // Outgoing: the order an item points to.
  TStringGrid items;
  LoadGrid(db, QStringLiteral("SELECT * FROM items ORDER BY id"), items);
  detail = BuildDetailQuery(db, outgoing, items, RowOf(items, QStringLiteral("11")));
  ASSERT_EQ(detail.state, TState::Ready);
  EXPECT_EQ(detail.table, QStringLiteral("orders"));
  EXPECT_EQ(detail.keyValues.value(QStringLiteral("code")), kTricky);
  EXPECT_EQ(FirstColumn(db, detail.statement), QStringLiteral("2"));
  detail = BuildDetailQuery(db, outgoing, items, RowOf(items, QStringLiteral("13")));
  EXPECT_EQ(FirstColumn(db, detail.statement), QStringLiteral("3"));
  // An item without an order points nowhere.
  detail = BuildDetailQuery(db, outgoing, items, RowOf(items, QStringLiteral("14")));
  EXPECT_TRUE(detail.statement.contains(QStringLiteral("`code` is NULL"))) << detail.statement.toStdString();
  EXPECT_EQ(FirstColumn(db, detail.statement), QString());

  // No data row, no relation: nothing to show.
  EXPECT_EQ(BuildDetailQuery(db, incoming, orders, 0).state, TState::None);
  EXPECT_EQ(BuildDetailQuery(db, QString(), orders, 1).state, TState::None);
  EXPECT_EQ(BuildDetailQuery(db, QStringLiteral("items (no_such_key)"), orders, 1).state, TState::None);
  orders.SetCell(0, 1, QStringLiteral("+"));  // the placeholder row of an empty result
  EXPECT_EQ(BuildDetailQuery(db, incoming, orders, 1).state, TState::None);
}

TEST(DetailRelation, ParsesBothKindsOfEntry) {
  TRelationEntry entry = ParseRelationEntry(QStringLiteral("order_items (fk_items_orders)"));
  EXPECT_FALSE(entry.outgoing);
  EXPECT_EQ(entry.name, QStringLiteral("order_items"));
  EXPECT_EQ(entry.constraint, QStringLiteral("fk_items_orders"));
  entry = ParseRelationEntry(QStringLiteral(":pyear, pno (CONSTRAINT_FAKE_7)"));
  EXPECT_TRUE(entry.outgoing);
  EXPECT_EQ(entry.name, QStringLiteral(":pyear, pno"));
  EXPECT_EQ(entry.constraint, QStringLiteral("CONSTRAINT_FAKE_7"));
  EXPECT_EQ(MissingTableMessage(QStringLiteral("ghost")), QStringLiteral("Table ghost doesn't exist!"));
}

class SqliteDetailRelationTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("detail.db")));
    ASSERT_TRUE(db->dbConnect());
    Run(*db, {"CREATE TABLE orders (id INTEGER PRIMARY KEY, code TEXT)",
              "CREATE TABLE items (id INTEGER PRIMARY KEY, order_code TEXT, qty INTEGER)",
              "INSERT INTO orders VALUES (1, 'plain'), (2, 'O''Brien\\x'), (3, 'O''Brien')",
              "INSERT INTO items VALUES (10, 'plain', 1), (11, 'O''Brien\\x', 2), (12, 'O''Brien\\x', 3), "
              "(13, 'O''Brien', 4), (14, NULL, 5)"});
    db->createFakeTables();
    Run(*db, {"INSERT INTO _fake_fk (id, `table`, ref_table) VALUES (1, 'items', 'orders'), (2, 'ghost', 'orders')",
              "INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) VALUES (1, 'order_code', 'code'), "
              "(2, 'order_code', 'code')"});
    db->tables.reset();
    db->fks.reset();
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(SqliteDetailRelationTest, FollowsBothKindsOfRelation) { CheckBothDirections(*db, QStringLiteral("CONSTRAINT_FAKE_1")); }

TEST_F(SqliteDetailRelationTest, StatementWithTheDefaultOrdering) {
  TStringGrid orders;
  LoadGrid(*db, QStringLiteral("SELECT * FROM orders ORDER BY id"), orders);
  const TDetailQuery detail = BuildDetailQuery(*db, QStringLiteral("items (CONSTRAINT_FAKE_1)"), orders, 1);
  EXPECT_EQ(detail.statement, QStringLiteral("SELECT * FROM `items` WHERE (`order_code` = 'plain') ORDER BY `id` DESC "));
}

TEST_F(SqliteDetailRelationTest, AKeyFromAMissingTable) {
  TStringGrid orders;
  LoadGrid(*db, QStringLiteral("SELECT * FROM orders ORDER BY id"), orders);
  const TDetailQuery detail = BuildDetailQuery(*db, QStringLiteral("ghost (CONSTRAINT_FAKE_2)"), orders, 1);
  EXPECT_EQ(detail.state, TState::MissingTable);
  EXPECT_EQ(detail.table, QStringLiteral("ghost"));
  EXPECT_TRUE(detail.statement.isEmpty());
}

class MariaDbDetailRelationTest : public TLiveCatalogTest {};

TEST_F(MariaDbDetailRelationTest, FollowsARealKey) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  Run(db, {"CREATE TABLE orders (id INT PRIMARY KEY, code VARCHAR(40) NOT NULL UNIQUE) ENGINE=InnoDB",
           "CREATE TABLE items (id INT PRIMARY KEY, order_code VARCHAR(40), qty INT, CONSTRAINT fk_items_orders "
           "FOREIGN KEY (order_code) REFERENCES orders (code)) ENGINE=InnoDB",
           "INSERT INTO orders VALUES (1, 'plain'), (2, 'O''Brien\\\\x'), (3, 'O''Brien')",
           "INSERT INTO items VALUES (10, 'plain', 1), (11, 'O''Brien\\\\x', 2), (12, 'O''Brien\\\\x', 3), "
           "(13, 'O''Brien', 4), (14, NULL, 5)"});
  ASSERT_EQ(FirstColumn(db, QStringLiteral("SELECT code FROM orders WHERE id = 2")), kTricky);
  CheckBothDirections(db, QStringLiteral("fk_items_orders"));
}
} // namespace
