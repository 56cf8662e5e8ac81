// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite file's own foreign keys and indexes in the catalog, beside the virtual keys.
#include "CatalogTestSupport.h"

#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString Pairs(const TFk& fk) { return fk.columnsCsv(false) + QStringLiteral(" -> ") + fk.referencedColumnCsv(false); }

// The key of `list` from `table`, or nullptr.
const TFk* KeyFrom(const TFkList* list, const char* table) {
  if (list == nullptr) return nullptr;
  for (const auto& fk : *list)
    if (fk->table == QLatin1String(table)) return fk.get();
  return nullptr;
}

class SqliteRealKeysTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("keys.db")));
    ASSERT_TRUE(db->dbConnect());
    // A composite key naming no parent columns (the parent's primary key counts), a key
    // whose parent is spelled in another letter case, a self-reference, and a key to a
    // parent without a primary key that names no columns (SQLite refuses to follow it).
    Run(*db, {"CREATE TABLE artist (id INTEGER PRIMARY KEY, name TEXT)",
              "CREATE TABLE album (a INTEGER, b INTEGER, artist_id INTEGER REFERENCES Artist (id) ON DELETE CASCADE, "
              "PRIMARY KEY (a, b))",
              "CREATE TABLE track (id INTEGER PRIMARY KEY, x INTEGER, y INTEGER, parent INTEGER REFERENCES track (id), "
              "FOREIGN KEY (x, y) REFERENCES album ON UPDATE SET NULL)",
              "CREATE TABLE loose (v INTEGER)",
              "CREATE TABLE broken (v INTEGER REFERENCES loose)",
              "CREATE INDEX ix_expr ON track (lower(x), y DESC, substr(y, 1, 2)) WHERE x > 0",
              "CREATE UNIQUE INDEX ux_name ON artist (name)"});
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(SqliteRealKeysTest, KeysAreListedIncomingAndOutgoingWithTheirColumnPairs) {
  const TFk* composite = KeyFrom(db->GetFks(QStringLiteral("album")), "track");
  ASSERT_NE(composite, nullptr);
  EXPECT_FALSE(composite->fake);
  EXPECT_EQ(composite->referencedTable, QStringLiteral("album"));
  EXPECT_EQ(Pairs(*composite), QStringLiteral("x, y -> a, b"));
  EXPECT_EQ(composite->onUpdate, QStringLiteral("SET NULL"));
  EXPECT_EQ(composite->onDelete, QStringLiteral("NO ACTION"));

  // Filed under the parent's own spelling, so the lower-case table finds it.
  const TFk* toArtist = KeyFrom(db->GetFks(QStringLiteral("artist")), "album");
  ASSERT_NE(toArtist, nullptr);
  EXPECT_EQ(toArtist->referencedTable, QStringLiteral("artist"));
  EXPECT_EQ(Pairs(*toArtist), QStringLiteral("artist_id -> id"));
  EXPECT_EQ(toArtist->onDelete, QStringLiteral("CASCADE"));

  const TFk* self = KeyFrom(db->GetFks(QStringLiteral("track")), "track");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(Pairs(*self), QStringLiteral("parent -> id"));

  const QList<TFk*> outgoing = db->GetFksFrom(QStringLiteral("track"));
  ASSERT_EQ(outgoing.size(), 2);
  EXPECT_TRUE(outgoing.contains(const_cast<TFk*>(composite)));
  EXPECT_TRUE(outgoing.contains(const_cast<TFk*>(self)));
  EXPECT_EQ(db->GetFkByName(self->constraint), self);
  // Named in declaration order: the column's own key first, then the table's key.
  EXPECT_EQ(self->constraint, QStringLiteral("FK_track_1"));
  EXPECT_EQ(composite->constraint, QStringLiteral("FK_track_2"));
  EXPECT_TRUE(db->ExistsFkFrom(QStringLiteral("album")));

  EXPECT_TRUE(db->GetFks(QStringLiteral("loose"))->empty());
  EXPECT_FALSE(db->ExistsFkFrom(QStringLiteral("broken")));
  EXPECT_TRUE(db->GetFks(QStringLiteral("artist_missing"))->empty());
  // Every table's keys came from one statement, however often they were asked for.
  EXPECT_EQ(Statements(QStringLiteral("JOIN pragma_foreign_key_list(m.name) AS f")), 1);
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(SqliteRealKeysTest, AVirtualKeyRepeatingARealOneShowsOnce) {
  db->createFakeTables();
  Run(*db, {"INSERT INTO _fake_fk (id, `table`, ref_table) VALUES (1, 'track', 'album'), (2, 'track', 'album')",
            "INSERT INTO _fake_fk_ref (_fake_fk_id, `column`, ref_column) VALUES (1, 'X', 'a'), (1, 'y', 'B'), "
            "(2, 'y', 'a'), (2, 'x', 'b')"});
  db->tables.reset();
  db->fks.reset();
  const TFkList* incoming = db->GetFks(QStringLiteral("album"));
  ASSERT_NE(incoming, nullptr);
  ASSERT_EQ(incoming->size(), 2u);  // the real key and the virtual key with the pairs crossed
  EXPECT_FALSE(incoming->at(0)->fake);
  EXPECT_EQ(Pairs(*incoming->at(0)), QStringLiteral("x, y -> a, b"));
  EXPECT_TRUE(incoming->at(1)->fake);
  EXPECT_EQ(incoming->at(1)->constraint, QStringLiteral("CONSTRAINT_FAKE_2"));

  // Deleting the virtual key leaves the real one.
  Run(*db, {"DELETE FROM _fake_fk_ref WHERE _fake_fk_id = 1", "DELETE FROM _fake_fk WHERE id = 1"});
  db->fks.reset();
  incoming = db->GetFks(QStringLiteral("album"));
  ASSERT_EQ(incoming->size(), 2u);
  EXPECT_FALSE(incoming->at(0)->fake);
  EXPECT_EQ(incoming->at(1)->constraint, QStringLiteral("CONSTRAINT_FAKE_2"));
}

TEST_F(SqliteRealKeysTest, IndexesBesideThePrimaryKey) {
  const TIndexList* track = db->GetIndexes(QStringLiteral("track"));
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(track->size(), 2u);
  EXPECT_TRUE(track->at(0)->is_primaryKey);
  const TIndex& expr = *track->at(1);
  EXPECT_EQ(expr.name, QStringLiteral("ix_expr"));
  EXPECT_EQ(expr.table, QStringLiteral("track"));
  EXPECT_EQ(expr.columns, QStringLiteral("lower(x),y,substr(y, 1, 2)"));
  EXPECT_EQ(expr.indexType, QStringLiteral("partial index"));
  EXPECT_FALSE(expr.is_unique);
  EXPECT_FALSE(expr.is_primaryKey);

  // A composite primary key is listed once, from the table's columns, not again as SQLite's own index.
  const TIndexList* album = db->GetIndexes(QStringLiteral("album"));
  ASSERT_EQ(album->size(), 1u);
  EXPECT_EQ(album->at(0)->columns, QStringLiteral("a,b"));

  const TIndexList* artist = db->GetIndexes(QStringLiteral("artist"));
  ASSERT_EQ(artist->size(), 2u);
  EXPECT_EQ(artist->at(1)->name, QStringLiteral("ux_name"));
  EXPECT_TRUE(artist->at(1)->is_unique);
  EXPECT_EQ(artist->at(1)->indexType, QStringLiteral("index"));
  EXPECT_EQ(db->GetIndexByName(QStringLiteral("artist"), QStringLiteral("ux_name")), artist->at(1).get());

  EXPECT_TRUE(db->GetIndexes(QStringLiteral("loose"))->empty());
  EXPECT_TRUE(boxes->shown.isEmpty());
}
TEST_F(SqliteRealKeysTest, TheEngineEnforcesKeysOnlyWhenTheConnectionSaysSo) {
  // Off, as SQLite itself: a row pointing nowhere is stored.
  RunOrFail(*db, QStringLiteral("INSERT INTO track (id, parent) VALUES (1, 999)"));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("0"));

  db->sqliteForeignKeys = true;
  ASSERT_TRUE(db->dbConnect());  // the changed setting opens the connection again
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));
  ISqlRunner& r = db->CatalogRunner();
  r.SetText(QStringLiteral("INSERT INTO track (id, parent) VALUES (2, 998)"));
  try {
    r.Execute();
    ADD_FAILURE() << "the engine took a row that breaks the key";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("FOREIGN KEY constraint failed"))) << e.Message().toStdString();
  }
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT id FROM track ORDER BY id")), QStringLiteral("1"));

  db->sqliteForeignKeys = false;
  ASSERT_TRUE(db->dbConnect());
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("0"));
}
} // namespace
