// SPDX-License-Identifier: GPL-3.0-or-later
// The dialect statements run on a real SQLite file.
#include "LiveDialectTest.h"

#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/KeyDdl.h"
#include "catalog/dialect/Paging.h"
#include "catalog/dialect/RowCondition.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TSql.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets its own SQLite file in a temporary directory. QTemporaryDir deletes that
// directory when the fixture is destroyed.
class SqliteDialectTest : public TLiveDialectTest {
protected:
  void SetUp() override {
    TLiveDialectTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("dialect.db")));
  }
  void Run(const QString& statement) { RunOrFail(*db, statement); }
  QString Column0(const QString& query) { return FirstColumn(*db, query); }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(SqliteDialectTest, PagingOrderingAndRowsThreeToFive) {
  Run(QStringLiteral("CREATE TABLE items (shop INTEGER, k TEXT, v INTEGER, mark TEXT, PRIMARY KEY (shop, k))"));
  Run(QStringLiteral("INSERT INTO items VALUES (1, 'a', 1, ''), (1, 'b', 2, ''), (1, 'it''s', 3, ''), (2, 'back\\slash', 4, ''), "
                     "(2, '\\'' OR 1=1 -- ', 5, ''), (2, 'z', 6, ''), (3, 'a', 7, '')"));
  // The default ordering is both key columns, descending.
  const QString orderBy = SqlOrderBy(*db, QStringLiteral("items"));
  EXPECT_EQ(orderBy, QStringLiteral(" ORDER BY `shop` DESC , `k` DESC "));
  // The rows in order are shop 3 'a' (7), then shop 2 with k descending: 'z' (6), then
  // 'back\slash' (4), then the value starting with a backslash (5), because 'b' sorts after '\'. A
  // count of 3 from offset 1 gives 6, 4 and 5.
  EXPECT_EQ(Column0(SqlLimit(*db, QStringLiteral("SELECT v FROM `items` ") + orderBy, QStringLiteral("items"), 3, 1)),
            QStringLiteral("6|4|5"));  // k descending within shop 2

  TStringGrid grid;
  // The default count of 1000 loads all seven rows, plus the header row, which makes 8 grid rows.
  LoadDataGrid(*db, SqlLimit(*db, QStringLiteral("SELECT * FROM `items` ORDER BY v"), QStringLiteral("items")), grid);
  ASSERT_EQ(grid.RowCount(), 8);
  // In v order, grid rows 3 to 5 hold v = 3, 4 and 5. Only the v and mark columns are selected,
  // yet the condition still uses the key columns shop and k. The UPDATE and DELETE below check
  // that it matches exactly those rows on SQLite.
  grid.SetCurrent(3, 3, TGridRect{3, 3, 4, 5});
  const QString where = SqlWhereRowsUnique(*db, QStringLiteral("items"), grid);
  Run(QStringLiteral("UPDATE `items` SET mark = 'hit' WHERE ") + where);
  EXPECT_EQ(Column0(QStringLiteral("SELECT v FROM items WHERE mark = 'hit' ORDER BY v")), QStringLiteral("3|4|5"));
  Run(QStringLiteral("DELETE FROM `items` WHERE ") + where);
  EXPECT_EQ(Column0(QStringLiteral("SELECT v FROM items ORDER BY v")), QStringLiteral("1|2|6|7"));
}

TEST_F(SqliteDialectTest, RowsWithoutAKeyIncludingNull) {
  Run(QStringLiteral("CREATE TABLE loose (n INTEGER, t TEXT)"));
  Run(QStringLiteral("INSERT INTO loose VALUES (1, 'a'), (2, NULL), (3, 'it''s'), (NULL, 'b\\'), (5, NULL), (6, 'c')"));
  TStringGrid grid;
  // COALESCE(n, 4) places the row with a NULL n fourth. So rows 3 to 5 are (3, 'it''s'), (NULL,
  // 'b\') and (5, NULL), and the NULLs must match through "is null".
  LoadDataGrid(*db, QStringLiteral("SELECT * FROM loose ORDER BY COALESCE(n, 4)"), grid);
  grid.SetCurrent(1, 3, TGridRect{1, 3, 2, 5});
  Run(QStringLiteral("DELETE FROM loose WHERE ") + SqlWhereRowsUnique(*db, QStringLiteral("loose"), grid));
  EXPECT_EQ(Column0(QStringLiteral("SELECT n FROM loose ORDER BY n")), QStringLiteral("1|2|6"));
}

TEST_F(SqliteDialectTest, IndexAndColumnStatementsRun) {
  Run(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, code TEXT, note TEXT)"));
  // The column list text is used as given, so "note, code" makes a two-column index.
  Run(GetSqlAddIndex(*db, QStringLiteral("ux_code"), QStringLiteral("t"), QStringLiteral("code"), true, false));
  Run(GetSqlAddIndex(*db, QStringLiteral("ix_note"), QStringLiteral("t"), QStringLiteral("note, code"), false, false));
  EXPECT_EQ(Column0(QStringLiteral("SELECT name || ' ' || \"unique\" FROM pragma_index_list('t') ORDER BY name")),
            QStringLiteral("ix_note 0|ux_code 1"));
  TIndex index;
  index.name = QStringLiteral("ux_code");
  // This overload of the drop takes the index by its TIndex, of which only the name is set.
  Run(GetSqlDropIndex(*db, QStringLiteral("t"), index));
  EXPECT_EQ(Column0(QStringLiteral("SELECT name FROM pragma_index_list('t')")), QStringLiteral("ix_note"));

  const TColumn& note = *db->GetColumnByName(QStringLiteral("t"), QStringLiteral("note"));
  // Renames note to remark, keeping it TEXT and nullable with no default.
  Run(GetSqlAlterColumn(*db, note, QStringLiteral("remark"), QStringLiteral("TEXT"), QString(), true, QString()));
  Run(QStringLiteral("ALTER TABLE t ADD COLUMN gone TEXT"));
  Run(getSqlDropColumn(*db, QStringLiteral("t"), QStringLiteral("gone")));
  EXPECT_EQ(Column0(QStringLiteral("SELECT name FROM pragma_table_info('t') ORDER BY cid")), QStringLiteral("id|code|remark"));
}
} // namespace
