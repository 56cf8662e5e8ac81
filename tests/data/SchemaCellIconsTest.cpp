// SPDX-License-Identifier: GPL-3.0-or-later
// The schema grids' pictures: where a column's indexes and keys and a table's keys are placed,
// read from a real SQLite catalog.
#include "catalog/CatalogTestSupport.h"
#include "catalog/selection/TableKeyMarks.h"
#include "data/SchemaCellIcons.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Places = QList<THeaderIconPlace>;

// A live SQLite catalog with a keyed parent, a child holding a two-column index, a unique index
// and a foreign key to parent, and a view over child.
class SchemaCellIconsTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("icons.db")));
    ASSERT_TRUE(db->dbConnect());
    Run(*db, {"CREATE TABLE parent (id INTEGER, code TEXT, PRIMARY KEY (id))",
              "CREATE TABLE child (a INTEGER, b INTEGER, c TEXT, parent_id INTEGER REFERENCES parent (id))",
              "CREATE INDEX ix_ab ON child (a, b)", "CREATE UNIQUE INDEX ux_b ON child (b)",
              "CREATE VIEW v AS SELECT a FROM child"});
    // Reads the tables so that Table can look them up by name.
    ASSERT_NE(db->GetTables(), nullptr);
  }

  const TTable& Table(const char* name) {
    const TTable* table = db->GetTableByName(QLatin1String(name));
    EXPECT_NE(table, nullptr);
    return *table;
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(SchemaCellIconsTest, TwoColumnIndexMarksItsFirstAndLaterColumn) {
  // One list of placed icons per named column, in the order given.
  const QList<Places> icons =
      ColumnGridIcons(*db, Table("child"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("parent_id")});
  ASSERT_EQ(icons.size(), 4);
  // a is the first column of ix_ab only: a plain index icon at 3, then the first-column mark at 6.
  EXPECT_EQ(icons[0], (Places{{THeaderIcon::Index, 3}, {THeaderIcon::IndexFirstColumn, 6, 5}}));
  // b is in both indexes, in the catalog's index order (SQLite lists the newer first), 15 px
  // apart; only the two-column index adds its mark.
  EXPECT_EQ(icons[1], (Places{{THeaderIcon::IndexUnique, 3}, {THeaderIcon::Index, 18}, {THeaderIcon::IndexLaterColumn, 21, 5}}));
  // c is in no index or key; parent_id only references parent.
  EXPECT_EQ(icons[2], Places{});
  EXPECT_EQ(icons[3], (Places{{THeaderIcon::References, 42}}));
}

TEST_F(SchemaCellIconsTest, ReferencedPrimaryKeyColumnAndViewColumns) {
  const QList<Places> parent = ColumnGridIcons(*db, Table("parent"), {QStringLiteral("id"), QStringLiteral("code")});
  ASSERT_EQ(parent.size(), 2);
  // id is parent's primary key and child points at it, so it shows both the primary icon and the
  // referenced icon.
  EXPECT_EQ(parent[0], (Places{{THeaderIcon::IndexPrimary, 3}, {THeaderIcon::Referenced, 57}}));
  EXPECT_EQ(parent[1], Places{});
  // A view's columns get no icons: one empty list for its one column.
  EXPECT_EQ(ColumnGridIcons(*db, Table("v"), {QStringLiteral("a")}), QList<Places>{Places{}});
}

TEST_F(SchemaCellIconsTest, TableMarksFollowTheKeys) {
  const TTableKeyMarks marks = TableKeyMarks(*db);
  // child has the outgoing foreign key and parent the incoming one.
  EXPECT_EQ(marks.outgoing, QSet<QString>{QStringLiteral("child")});
  EXPECT_EQ(marks.incoming, QSet<QString>{QStringLiteral("parent")});
  // With both marks starting from 10, References sits at 14 and Referenced at 21. With neither
  // mark there are no icons.
  EXPECT_EQ(TableMarkIcons(true, true, 10), (Places{{THeaderIcon::References, 14}, {THeaderIcon::Referenced, 21}}));
  EXPECT_EQ(TableMarkIcons(false, false, 10), Places{});
  EXPECT_EQ(CommentIcon(100, 6, 40).x, 149);
}
}  // namespace
