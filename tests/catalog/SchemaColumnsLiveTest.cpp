// SPDX-License-Identifier: GPL-3.0-or-later
// A schema's columns and indexes on a real MariaDB server while they load in the
// background: a table asks for its own alone, the schema's come later and keep what was
// handed out, a cancelled load puts nothing in, and a caller walking every table reads the
// schema at once.
#include "CatalogTestSupport.h"
#include "LiveSql.h"

#include "catalog/SchemaKeyLoad.h"
#include "catalog/TDb.h"
#include "catalog/selection/ObjectSearch.h"
#include "foundation/sql/TSql.h"
#include "foundation/thread/TObjectLoop.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
class SchemaColumnsLiveTest : public TLiveCatalogTest {
protected:
  // Three tables and a view, names with a quote, a blank and a backslash.
  void MakeSchema() {
    fresh_ = std::make_unique<TFreshMariaDb>(server_);
    TDb& db = *fresh_->record;
    for (const QString& statement :
         {QStringLiteral("CREATE TABLE `it's` (id INT PRIMARY KEY, `na me` VARCHAR(20) NOT NULL, UNIQUE KEY `u'q` (`na me`, id))"),
          QStringLiteral("CREATE TABLE `b\\s` (k INT, v TEXT, KEY kv (k))"),
          QStringLiteral("CREATE TABLE plain (a INT AUTO_INCREMENT PRIMARY KEY, b DATE DEFAULT '2024-01-02')"),
          QStringLiteral("CREATE VIEW seen AS SELECT id, `na me` FROM `it's`")})
      RunOrFail(db, statement);
    db.tables.reset();
    ASSERT_NE(db.GetTables(), nullptr);
    ASSERT_EQ(db.tables->size(), 4u);
  }
  TDb& Db() const { return *fresh_->record; }
  // A load of the columns and indexes alone, `perStatement` tables a statement.
  static void Prepare(TSchemaKeyLoad& load, int perStatement) {
    load.SetParts(TSchemaKeyLoad::Columns | TSchemaKeyLoad::Indexes);
    load.SetTablesPerStatement(perStatement);
  }
  // Waits, running events as the idle window does, until the load has ended.
  static void WaitForEnd(const TSchemaKeyLoad& load) {
    ASSERT_TRUE(WaitUntil([&] {
      QCoreApplication::processEvents();
      return !load.Running();
    }));
  }
  static QStringList Names(const TColumnList* columns) {
    QStringList names;
    if (columns != nullptr)
      for (const auto& c : *columns) names << c->name;
    return names;
  }
  // Statements that read the whole schema's columns or indexes.
  static int WholeSchemaReads() {
    return Statements(QStringLiteral("`TABLE_SCHEMA`= DATABASE() order by")) +
           Statements(QStringLiteral("TABLE_SCHEMA = DATABASE() GROUP BY"));
  }

  TMariaDbTestServer server_;
  std::unique_ptr<TFreshMariaDb> fresh_;
};

TEST_F(SchemaColumnsLiveTest, ATableReadsItsOwnColumnsAndIndexesFirstAndTheSchemasComeLater) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  MakeSchema();
  TDb& db = Db();
  TSchemaKeyLoad load;
  Prepare(load, 2);
  int progress = 0;
  load.SetHooks({[&progress](int, int) { ++progress; }, nullptr, nullptr});
  ASSERT_TRUE(load.Start(db, sql.Connection()));
  EXPECT_TRUE(db.columnsByTable);
  EXPECT_TRUE(db.indexesByTable);

  // No event runs here: the load's end cannot come in between.
  const TColumnList* own = db.GetColumns(QStringLiteral("it's"));
  EXPECT_EQ(Names(own), (QStringList{"id", "na me"}));
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->at(1)->isNullable);
  const TIndexList* ownIndexes = db.GetIndexes(QStringLiteral("it's"));
  ASSERT_NE(ownIndexes, nullptr);
  ASSERT_EQ(ownIndexes->size(), 2u);
  EXPECT_TRUE(ownIndexes->at(0)->is_primaryKey);
  EXPECT_EQ(ownIndexes->at(1)->name, QStringLiteral("u'q"));
  EXPECT_EQ(ownIndexes->at(1)->columns, QStringLiteral("na me,id"));
  EXPECT_EQ(Statements(QStringLiteral("`TABLE_NAME` IN ('it''s')")), 1);
  EXPECT_EQ(Statements(QStringLiteral("TABLE_NAME IN ('it''s') GROUP BY")), 1);
  EXPECT_EQ(db.Columns->Count(), 1);  // that table alone
  EXPECT_EQ(db.GetColumns(QStringLiteral("it's")), own);
  EXPECT_EQ(Statements(QStringLiteral("`TABLE_NAME` IN ('it''s')")), 1);  // once

  WaitForEnd(load);
  EXPECT_EQ(progress, 3);  // columns 2 + 2 tables, indexes 2 + 2: the last one ends the load
  EXPECT_FALSE(db.columnsByTable);
  EXPECT_FALSE(db.indexesByTable);
  EXPECT_EQ(WholeSchemaReads(), 0);
  EXPECT_EQ(db.GetColumns(QStringLiteral("it's")), own);  // the same list as before
  EXPECT_EQ(db.GetIndexes(QStringLiteral("it's")), ownIndexes);
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("b\\s"))), (QStringList{"k", "v"}));
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("seen"))), (QStringList{"id", "na me"}));
  const TColumn* a = db.GetColumnByName(QStringLiteral("plain"), QStringLiteral("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isAutoIncrement());
  EXPECT_TRUE(a->isPrimary());
  ASSERT_NE(db.GetIndexes(QStringLiteral("b\\s")), nullptr);
  EXPECT_EQ(db.GetIndexes(QStringLiteral("b\\s"))->at(0)->name, QStringLiteral("kv"));
  EXPECT_EQ(db.GetIndexes(QStringLiteral("seen")), nullptr);  // a view has none
  // Nothing more was read for them: the table's own statement and the load's two.
  EXPECT_EQ(Statements(QStringLiteral("`TABLE_NAME` IN (")), 3);
  EXPECT_EQ(Statements(QStringLiteral("`TABLE_NAME` IN ('b\\\\s', 'it''s')")), 1);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

// Held: the keys come at once, the columns and indexes only after Release (meanwhile a table
// reads its own alone).
TEST_F(SchemaColumnsLiveTest, AHeldLoadReadsTheKeysAndWaitsForReleaseForTheRest) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  MakeSchema();
  TDb& db = Db();
  TSchemaKeyLoad load;
  load.SetParts(TSchemaKeyLoad::Keys | TSchemaKeyLoad::Columns | TSchemaKeyLoad::Indexes);
  bool keys = false;
  bool loaded = false;
  load.SetHooks({nullptr, [&loaded] { loaded = true; }, [&keys] { keys = true; }});
  ASSERT_TRUE(load.StartHeld(db, sql.Connection()));
  EXPECT_TRUE(db.keysByTable);
  EXPECT_TRUE(db.columnsByTable);
  ASSERT_TRUE(WaitUntil([&] {
    QCoreApplication::processEvents();
    return keys;
  }));
  // The database thread stays free for the window: nothing more comes without Release.
  for (int i = 0; i < 20; ++i) {
    sql.SetText(QStringLiteral("SELECT 1"));
    sql.OpenWithoutLog();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(load.Running());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(Statements(QStringLiteral("`TABLE_NAME` IN (")), 0);
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("plain"))), (QStringList{"a", "b"}));
  EXPECT_TRUE(db.columnsByTable);  // read alone
  load.Release();
  WaitForEnd(load);
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(db.columnsByTable);
  EXPECT_FALSE(db.indexesByTable);
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("b\\s"))), (QStringList{"k", "v"}));
  EXPECT_EQ(WholeSchemaReads(), 0);
}

TEST_F(SchemaColumnsLiveTest, ACancelledLoadPutsNothingInAndTablesGoOnReadingAlone) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  MakeSchema();
  TDb& db = Db();
  TSchemaKeyLoad load;
  Prepare(load, 1);
  bool loaded = false;
  int steps = 0;
  load.SetHooks({[&](int done, int total) {
                   ++steps;
                   EXPECT_EQ(total, 8);
                   if (done == 3) load.Cancel();  // in the middle of the columns
                 },
                 [&loaded] { loaded = true; }, nullptr});
  ASSERT_TRUE(load.Start(db, sql.Connection()));
  WaitForEnd(load);
  sql.SetText(QStringLiteral("SELECT 1"));
  sql.OpenWithoutLog();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(db.Columns, nullptr);  // no half-filled lists
  EXPECT_EQ(db.indexes, nullptr);
  EXPECT_TRUE(db.columnsByTable);
  EXPECT_EQ(Names(db.GetColumns(QStringLiteral("plain"))), (QStringList{"a", "b"}));
  EXPECT_EQ(db.Columns->Count(), 1);
  EXPECT_EQ(db.GetColumns(QStringLiteral("gone")), nullptr);  // not a table: the box says so
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, NotFoundMessage(QStringLiteral("gone")));

  // Starting again reads the rest; the list handed out stays.
  const TColumnList* plain = db.GetColumns(QStringLiteral("plain"));
  load.SetHooks({});
  ASSERT_TRUE(load.Start(db, sql.Connection()));
  WaitForEnd(load);
  EXPECT_FALSE(db.columnsByTable);
  EXPECT_EQ(db.GetColumns(QStringLiteral("plain")), plain);
  EXPECT_EQ(db.Columns->Count(), 4);
}

TEST_F(SchemaColumnsLiveTest, AWalkOverEveryTableReadsTheSchemaAtOnce) {
  KESTREL_REQUIRE_MARIADB(server);
  server_ = server;
  MakeSchema();
  TDb& db = Db();
  db.columnsByTable = true;
  db.indexesByTable = true;
  TObjectLoop loop;
  const auto found = TablesWithColumn(db, loop, QStringLiteral("NA ME"), false);
  ASSERT_TRUE(found.has_value());
  ASSERT_EQ(found->size(), 2u);
  EXPECT_EQ(Statements(QStringLiteral("`TABLE_SCHEMA`= DATABASE() order by")), 1);
  EXPECT_EQ(Statements(QStringLiteral("`TABLE_NAME` IN (")), 0);
  EXPECT_FALSE(db.columnsByTable);
  const auto indexed = TablesWithIndex(db, loop, QStringLiteral("k"), true);
  ASSERT_TRUE(indexed.has_value());
  ASSERT_EQ(indexed->size(), 1u);
  EXPECT_EQ(indexed->at(0)->Name, QStringLiteral("b\\s"));
  EXPECT_FALSE(db.indexesByTable);
}
} // namespace
