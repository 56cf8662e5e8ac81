// SPDX-License-Identifier: GPL-3.0-or-later
// The dialect statements run on a real MariaDB database.
#include "LiveDialectTest.h"

#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/DependentFks.h"
#include "catalog/dialect/KeyDdl.h"
#include "catalog/dialect/Paging.h"
#include "catalog/dialect/RowCondition.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TSql.h"

#include <gtest/gtest.h>

namespace {
using MariaDbDialectTest = TLiveDialectTest;

// Each test requires the MariaDB server and works in a fresh database record that starts with an
// empty schema.
TEST_F(MariaDbDialectTest, PagingOrderingAndRowsThreeToFiveByKey) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE pages (id INT PRIMARY KEY)"));
  RunOrFail(db, QStringLiteral("INSERT INTO pages VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10)"));
  const QString orderBy = SqlOrderBy(db, QStringLiteral("pages"));
  // The fixture starts with PrimaryKeyDescending, so the order comes from the primary key,
  // descending.
  EXPECT_EQ(orderBy, QStringLiteral(" ORDER BY `id` DESC "));
  // Three rows after skipping two: 10 and 9 are skipped, which leaves 8, 7 and 6. FirstColumn
  // joins the first column of each row with `|`.
  EXPECT_EQ(FirstColumn(db, SqlLimit(db, QStringLiteral("SELECT * FROM `pages` ") + orderBy, QStringLiteral("pages"), 3, 2)),
            QStringLiteral("8|7|6"));
  // After switching to ascending, two rows from offset 0 give 1 and 2.
  SetDataSort(TDataSort::PrimaryKeyAscending);
  EXPECT_EQ(FirstColumn(db, SqlLimit(db, QStringLiteral("SELECT * FROM `pages` ") + SqlOrderBy(db, QStringLiteral("pages")),
                                 QStringLiteral("pages"), 2, 0)),
            QStringLiteral("1|2"));

  RunOrFail(db, QStringLiteral("CREATE TABLE items (k VARCHAR(30) PRIMARY KEY, v INT, secret VARCHAR(5))"));
  // The keys include a doubled quote, a backslash and text with a quote and a comment marker.
  // Matching them exactly shows that the WHERE built from grid values quotes every key.
  RunOrFail(db, QStringLiteral("INSERT INTO items VALUES ('a', 1, 's'), ('b', 2, 's'), ('c', 3, 's'), ('it''s', 4, 's'), "
                         "('back\\\\slash', 5, 's'), ('\\\\'' OR 1=1 -- ', 6, 's'), ('z', 7, 's')"));
  db.Columns.reset();  // the catalog was read before the table existed
  db.tables.reset();
  TStringGrid grid;
  // With no page arguments, all seven rows load, plus the header row, for eight rows in total.
  LoadDataGrid(db, SqlLimit(db, QStringLiteral("SELECT * FROM `items` ORDER BY v"), QStringLiteral("items")), grid);
  ASSERT_EQ(grid.RowCount(), 8);
  grid.SetColWidth(1, -1);  // the key column is hidden
  grid.SetCurrent(2, 4, TGridRect{2, 4, 3, 6});  // rows 4-6: it's, back\slash, \' OR 1=1 --
  // The condition uses the key values of the selected rows, even though the key column is hidden.
  const QString where = SqlWhereRowsUnique(db, QStringLiteral("items"), grid);
  ASSERT_FALSE(where.isEmpty());
  RunOrFail(db, QStringLiteral("UPDATE `items` SET secret = 'hit' WHERE ") + where);
  // Only v 4, 5 and 6 are updated, so each special key matched just its own row.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT v FROM items WHERE secret = 'hit' ORDER BY v")), QStringLiteral("4|5|6"));
  grid.SetCurrent(2, 3, TGridRect{2, 3, 3, 5});  // rows 3-5: c, it's, back\slash
  // Rows 3 to 5 are deleted, which leaves v 1, 2, 6 and 7.
  RunOrFail(db, QStringLiteral("DELETE FROM `items` WHERE ") + SqlWhereRowsUnique(db, QStringLiteral("items"), grid));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT v FROM items ORDER BY v")), QStringLiteral("1|2|6|7"));
}

TEST_F(MariaDbDialectTest, RowsWithoutAKeyMatchedByAllValuesIncludingNull) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE loose (n INT, t VARCHAR(20), pic BLOB)"));
  // There is no key. NULLs appear in `n`, in `t` and in the blob, so only a condition over all
  // values can pick out rows.
  RunOrFail(db, QStringLiteral("INSERT INTO loose VALUES (1, 'a', 'x'), (2, NULL, 'x'), (3, 'it''s', NULL), (NULL, 'b\\\\', 'x'), "
                         "(5, NULL, 'x'), (6, 'c', 'x')"));
  TStringGrid grid;
  // COALESCE puts the NULL `n` row fourth, giving grid rows n = 1, 2, 3, NULL, 5, 6.
  LoadDataGrid(db, QStringLiteral("SELECT * FROM loose ORDER BY COALESCE(n, 4)"), grid);
  grid.SetCurrent(1, 3, TGridRect{1, 3, 3, 5});  // n = 3, NULL, 5
  const TRowCondition condition = SqlWhereRowsCondition(db, QStringLiteral("loose"), grid);
  // With no key in the table, the condition compares every value of each row, and a NULL cell
  // still matches its row.
  EXPECT_FALSE(condition.byKey);
  RunOrFail(db, QStringLiteral("DELETE FROM loose WHERE ") + condition.where);
  // A remaining NULL `n` would sort first, so its absence shows the NULL row was deleted.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT n FROM loose ORDER BY n")), QStringLiteral("1|2|6"));
}

TEST_F(MariaDbDialectTest, IndexAndKeyStatementsRun) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE parent (id INT NOT NULL, code VARCHAR(10))"));
  RunOrFail(db, QStringLiteral("CREATE TABLE child (id INT PRIMARY KEY, parent_id INT)"));
  // With primary set, the index name is not used. The server names the key PRIMARY, as the list
  // below shows.
  RunOrFail(db, GetSqlAddIndex(db, QStringLiteral("pk"), QStringLiteral("parent"), QStringLiteral("id"), true, true));
  RunOrFail(db, GetSqlAddIndex(db, QStringLiteral("ux_code"), QStringLiteral("parent"), QStringLiteral("code"), true, false));
  RunOrFail(db, GetSqlAddIndex(db, QStringLiteral("ix_parent"), QStringLiteral("child"), QStringLiteral("parent_id"), false, false));
  // Only parent's indexes are listed, so ix_parent on `child` does not appear.
  QStringList names;
  for (const auto& index : *db.GetIndexes(QStringLiteral("parent")))
    names << index->name + (index->is_primaryKey ? QStringLiteral(" pk") : index->is_unique ? QStringLiteral(" unique") : QString());
  names.sort();
  EXPECT_EQ(names, (QStringList{"PRIMARY pk", "ux_code unique"}));

  TFk fk;
  fk.table = QStringLiteral("child");
  fk.constraint = QStringLiteral("fk_child_parent");
  fk.referencedTable = QStringLiteral("parent");
  fk.onDelete = QStringLiteral("CASCADE");
  fk.onUpdate = QStringLiteral("SET NULL");
  fk.AddRef(QStringLiteral("parent_id"), QStringLiteral("id"));
  // The key comes from a hand-built record, not from the catalog.
  RunOrFail(db, getSqlFkCreate(db, fk));
  // The rules are read back as the server stores them.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT CONCAT(DELETE_RULE, '/', UPDATE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS "
                                       "WHERE CONSTRAINT_SCHEMA = DATABASE()")),
            QStringLiteral("CASCADE/SET NULL"));
  RunOrFail(db, getSqlFkDrop(db, fk));
  RunOrFail(db, GetSqlDropIndex(db, QStringLiteral("parent"), QStringLiteral("ux_code")));
  // The primary key is dropped through the same index call by the name PRIMARY. Afterwards parent
  // has no index rows left.
  RunOrFail(db, GetSqlDropIndex(db, QStringLiteral("parent"), QStringLiteral("PRIMARY")));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                                       "TABLE_NAME = 'parent'")),
            QStringLiteral("0"));
  // None of these statements led to a message box.
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(MariaDbDialectTest, ChangingAReferencedColumnKeepsItsKeysRulesAndDefaults) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RunOrFail(db, QStringLiteral("CREATE TABLE parent (code VARCHAR(10) PRIMARY KEY)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE child (id INT PRIMARY KEY, code VARCHAR(10) DEFAULT 'abc', "
                         "CONSTRAINT fk_child FOREIGN KEY (code) REFERENCES parent (code) ON DELETE CASCADE ON UPDATE SET NULL)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE other (id INT PRIMARY KEY, pcode VARCHAR(10) NULL, "
                         "CONSTRAINT fk_other FOREIGN KEY (pcode) REFERENCES parent (code) ON DELETE SET NULL ON UPDATE CASCADE)"));
  RunOrFail(db, QStringLiteral("INSERT INTO parent VALUES ('abc'), ('x')"));
  RunOrFail(db, QStringLiteral("INSERT INTO child VALUES (1, 'x')"));

  const TColumn& code = *db.GetColumnByName(QStringLiteral("parent"), QStringLiteral("code"));
  // The full change runs in this order: drop the keys that reference `code`, rename and retype
  // `code`, then retype each referencing column and recreate its key.
  const QString script = ColumnDropAllDependiesFk(db, code) +
                         GetSqlAlterColumn(db, code, QStringLiteral("ref_code"), QStringLiteral("varchar(20)"), QString(), false, QString()) +
                         QStringLiteral("\r\nGO\r\n") +
                         ColumnChangeTypeAllDependiesFk(db, code, QStringLiteral("ref_code"), false, QString(), QStringLiteral("varchar(20)"));
  // The MS SQL tests show the builder appending an `error` line when a paired column is missing.
  // This script has none.
  EXPECT_FALSE(script.contains(QStringLiteral("error")));
  RunOrFail(db, script, true);

  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT CONCAT(CONSTRAINT_NAME, ' ', DELETE_RULE, '/', UPDATE_RULE) FROM "
                                       "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() ORDER BY 1")),
            QStringLiteral("fk_child CASCADE/SET NULL|fk_other SET NULL/CASCADE"));
  // Both keys now point at the renamed column.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, '>', REFERENCED_COLUMN_NAME) FROM "
                                       "information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = DATABASE() AND "
                                       "REFERENCED_TABLE_NAME IS NOT NULL ORDER BY 1")),
            QStringLiteral("child.code>ref_code|other.pcode>ref_code"));
  // Each column is varchar(20). Child keeps its `'abc'` default, `other` keeps NULL, and the
  // parent key column has no default.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE, ' ', IFNULL(COLUMN_DEFAULT, '-')) "
                                       "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE = 'varchar' "
                                       "ORDER BY 1")),
            QStringLiteral("child.code varchar(20) 'abc'|other.pcode varchar(20) NULL|parent.ref_code varchar(20) -"));
  RunOrFail(db, QStringLiteral("DELETE FROM parent WHERE ref_code = 'x'"));  // ON DELETE CASCADE still works
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT COUNT(*) FROM child")), QStringLiteral("0"));
}
} // namespace
