// SPDX-License-Identifier: GPL-3.0-or-later
// The dependency tree on real databases: keys, views and routines of a small shop on
// MariaDB, declared and virtual keys on SQLite.
#include "DepFakeSource.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"

#include "catalog/TDb.h"
#include "catalog/dependencies/DepDbSource.h"
#include "catalog/dependencies/DepTree.h"
#include "catalog/schema/FakeKeyWrite.h"
#include "foundation/thread/TObjectLoop.h"
#include "support/MariaDbTestServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Recursively takes the largest Level() in the subtree, starting from the node itself.
int DeepestLevel(const TDepNode& node) {
  int level = node.Level();
  for (int i = 0; i < node.ChildCount(); ++i) level = std::max(level, DeepestLevel(*node.Child(i)));
  return level;
}

class DepLiveTest : public TLiveConnectionTest {
protected:
  TObjectLoop loop;
  TDepTree tree;
};

TEST_F(DepLiveTest, MariaDbShopKeysViewsAndRoutines) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  // customers ← orders ← orders_items through named keys. Two views, one per table. A function
  // reads orders, and a procedure calls it and then inserts into orders after a line comment.
  for (const char* statement :
       {"CREATE TABLE customers (id INT PRIMARY KEY)",
        "CREATE TABLE orders (id INT PRIMARY KEY, cid INT, CONSTRAINT fk_orders_customers FOREIGN KEY (cid) REFERENCES customers (id))",
        "CREATE TABLE orders_items (id INT PRIMARY KEY, oid INT, CONSTRAINT fk_items_orders FOREIGN KEY (oid) REFERENCES orders (id))",
        "CREATE VIEW v_orders AS SELECT id FROM orders", "CREATE VIEW v_items AS SELECT id FROM orders_items",
        "CREATE FUNCTION order_count() RETURNS INT READS SQL DATA RETURN (SELECT COUNT(*) FROM orders)",
        "CREATE PROCEDURE add_order() BEGIN SELECT order_count(); -- note\nINSERT INTO orders (id) VALUES (1); END"})
    RunOrFail(db, QString::fromUtf8(statement));
  TDepDbSource source(&db, loop);

  // In Tables mode the root's children are tables, views and functions, in that order.
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  TDepNode& tables = *tree.Root().Child(0);
  tree.Expand(tables, source);
  // The list holds both the table that references orders and the table orders references, each
  // followed by its constraint name.
  EXPECT_EQ(DepTexts(tables), (QStringList{"orders_items (fk_items_orders)", "customers (fk_orders_customers)"}));
  TDepNode& views = *tree.Root().Child(1);
  tree.Expand(views, source);
  EXPECT_EQ(DepTexts(views), QStringList{"v_orders"});  // v_items names orders_items only
  TDepNode& functions = *tree.Root().Child(2);
  tree.Expand(functions, source);
  // add_order carries the "i" mark because it inserts. The "-- note" comment is stripped before
  // the flags are read.
  EXPECT_EQ(DepTexts(functions), (QStringList{"add_order\u02C7i", "order_count"}));
  // A second Expand of a loaded group reports no change.
  EXPECT_FALSE(tree.Expand(functions, source).changed);  // loaded once

  // A second group of routines answers from the definitions read before.
  const int showCreates = ActivityLogText().count(QStringLiteral("SHOW CREATE"));
  TDepNode& viewRoutines = *DepChild(*views.Child(0), QStringLiteral("Dependent functions"));
  tree.Expand(viewRoutines, source);
  EXPECT_EQ(ActivityLogText().count(QStringLiteral("SHOW CREATE")), showCreates);
  // Nothing uses the view: its empty groups vanish.
  tree.Expand(*DepChild(*views.Child(0), QStringLiteral("Dependent views")), source);
  // Both groups under the view turned out empty and were removed.
  EXPECT_EQ(DepTexts(*views.Child(0)), QStringList());

  // The function is used by the procedure.
  tree.Open(TDepMode::Functions, QStringLiteral("order_count"));
  TDepNode& callers = *tree.Root().Child(1);
  tree.Expand(callers, source);
  EXPECT_EQ(DepTexts(callers), QStringList{"add_order\u02C7i"});

  // Two functions calling each other: loading everything ends at the depth limit.
  RunOrFail(db, QStringLiteral("CREATE FUNCTION ping() RETURNS INT READS SQL DATA RETURN (SELECT pong() FROM orders LIMIT 1)"));
  RunOrFail(db, QStringLiteral("CREATE FUNCTION pong() RETURNS INT RETURN ping()"));
  db.functions.reset();
  tree.Open(TDepMode::Functions, QStringLiteral("ping"));
  ASSERT_FALSE(tree.ExpandAll(source).stopped);
  // The deepest node sits at level 7: routines loaded under the groups at level 6 get no groups of
  // their own.
  EXPECT_EQ(DeepestLevel(tree.Root()), 7);  // groups at level 6 load routines without groups
}

TEST_F(DepLiveTest, SqliteDeclaredAndVirtualKeysNoRoutines) {
  QTemporaryDir dir;
  auto record = SqliteRecord(dir.filePath(QStringLiteral("shop.db")));
  TDb& db = *record;
  RunOrFail(db, QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, oid INTEGER CONSTRAINT fk_items REFERENCES orders (id))"));
  RunOrFail(db, QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, oid INTEGER)"));
  RunOrFail(db, QStringLiteral("CREATE VIEW v_orders AS SELECT id FROM orders"));
  // Stores a virtual key notes.oid → orders.id and returns its id, which appears as
  // CONSTRAINT_FAKE_<id>.
  const qint64 id = WriteFakeFk(db, QStringLiteral("notes"), QStringLiteral("orders"), {{QStringLiteral("oid"), QStringLiteral("id")}});
  // The cached tables and keys are dropped so the catalog reads them again, the new virtual key
  // included.
  db.tables.reset();
  db.fks.reset();
  TDepDbSource source(&db, loop);
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  for (int i = 0; i < 3; ++i) tree.Expand(*tree.Root().Child(i), source);
  // SQLite has no routines, so the root holds tables, views and source files but no functions
  // group.
  ASSERT_EQ(DepTexts(tree.Root()), (QStringList{"Dependent tables", "Dependent views", "Dependent source files"}));
  const QStringList keys = DepTexts(*tree.Root().Child(0));
  ASSERT_EQ(keys.size(), 2);
  // Only the start of the declared key's text is checked. The virtual key's text is checked in
  // full.
  EXPECT_TRUE(keys.at(0).startsWith(QStringLiteral("items (")));
  EXPECT_EQ(keys.at(1), QStringLiteral("notes (CONSTRAINT_FAKE_%1)").arg(id));
  EXPECT_EQ(DepTexts(*tree.Root().Child(1)), QStringList{"v_orders"});
}

// Same checks on PostgreSQL, where the declared key's name fk_items is matched exactly.
TEST_F(DepLiveTest, PostgresDeclaredAndVirtualKeysAndViews) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE orders (id integer PRIMARY KEY)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE orders_items (id integer PRIMARY KEY, oid integer CONSTRAINT fk_items REFERENCES orders (id))"));
  RunOrFail(db, QStringLiteral("CREATE TABLE notes (id integer PRIMARY KEY, oid integer)"));
  RunOrFail(db, QStringLiteral("CREATE VIEW v_orders AS SELECT id FROM orders"));
  RunOrFail(db, QStringLiteral("CREATE VIEW v_items AS SELECT id FROM orders_items"));
  const qint64 id = WriteFakeFk(db, QStringLiteral("notes"), QStringLiteral("orders"), {{QStringLiteral("oid"), QStringLiteral("id")}});
  db.tables.reset();
  db.fks.reset();
  TDepDbSource source(&db, loop);
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  tree.Expand(*tree.Root().Child(0), source);
  tree.Expand(*tree.Root().Child(1), source);
  EXPECT_EQ(DepTexts(*tree.Root().Child(0)),
            (QStringList{QStringLiteral("orders_items (fk_items)"), QStringLiteral("notes (CONSTRAINT_FAKE_%1)").arg(id)}));
  EXPECT_EQ(DepTexts(*tree.Root().Child(1)), QStringList{"v_orders"});  // v_items names orders_items only
}

TEST_F(DepLiveTest, StopBetweenObjectsLeavesTheGroupUnloaded) {
  QTemporaryDir dir;
  auto record = SqliteRecord(dir.filePath(QStringLiteral("shop.db")));
  TDb& db = *record;
  RunOrFail(db, QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY)"));
  RunOrFail(db, QStringLiteral("CREATE VIEW v1 AS SELECT id FROM orders"));
  RunOrFail(db, QStringLiteral("CREATE VIEW v2 AS SELECT id FROM orders"));
  int breaths = 0;
  // The breath callback runs between views. On its first call it asks to stop, so only one breath
  // happens.
  loop.SetBreath([&] {
    ++breaths;
    loop.AskStop();  // "Stop" pressed while the window drew between the views
  });
  TDepDbSource source(&db, loop);
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  EXPECT_TRUE(tree.Expand(*tree.Root().Child(1), source).stopped);
  EXPECT_EQ(breaths, 1);
  // The stopped views group stays unloaded, so a later expand loads it again.
  EXPECT_TRUE(TDepTree::NeedsLoad(*tree.Root().Child(1)));
}
} // namespace
