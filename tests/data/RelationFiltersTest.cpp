// SPDX-License-Identifier: GPL-3.0-or-later
// The statements that follow a foreign key: their exact texts on a two-column key from both
// key grids and on a key of a table to itself, and the rows they give on real SQLite and
// MariaDB databases; "Variability of columns", the new-records condition and the script of
// a table's virtual keys.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"
#include "catalog/TFk.h"
#include "data/QueryPieces.h"
#include "data/RelationFilters.h"
#include "foundation/grid/TStringGrid.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// Only the driver id is set, which is enough for that dialect's quoting.
std::unique_ptr<TDb> Record(const char* driverId) {
  auto db = std::make_unique<TDb>();
  db->driverId = QString::fromLatin1(driverId);
  return db;
}

// Column pairs are added in the given order. The constraint is named fk_<table>, and fake marks a
// virtual key.
std::unique_ptr<TFk> Key(const char* table, const char* referenced, const QList<QPair<const char*, const char*>>& pairs,
                         bool fake = false) {
  auto fk = std::make_unique<TFk>();
  fk->table = QString::fromLatin1(table);
  fk->referencedTable = QString::fromLatin1(referenced);
  fk->constraint = QStringLiteral("fk_") + fk->table;
  fk->fake = fake;
  for (const auto& [column, refColumn] : pairs) fk->AddRef(QString::fromLatin1(column), QString::fromLatin1(refColumn));
  return fk;
}

std::unique_ptr<TFk> KidsToParents() { return Key("kids", "parents", {{"pa", "a"}, {"pb", "b"}}); }
std::unique_ptr<TFk> EmployeeToManager() { return Key("emp", "emp", {{"manager_id", "id"}}); }
} // namespace

// With false, the EXISTS subquery scans the referenced table (kids that have a parent); with true,
// it scans the referencing table (parents that have kids). The join lines are the same either way:
// one AND line per column pair, separated by CRLF, with MsSql using brackets.
TEST(RelationFilters, ShowJoinFromBothGrids) {
  const auto db = Record("mysql");
  const auto fk = KidsToParents();
  EXPECT_EQ(ShowJoinFilter(*db, *fk, false),
            "EXISTS (SELECT * FROM\r\n  `parents` WHERE 1 = 1 \r\n     AND `kids`.`pa` = `parents`.`a`\r\n"
            "     AND `kids`.`pb` = `parents`.`b`\r\n  )");
  EXPECT_EQ(ShowJoinFilter(*db, *fk, true),
            "EXISTS (SELECT * FROM\r\n  `kids` WHERE 1 = 1 \r\n     AND `kids`.`pa` = `parents`.`a`\r\n"
            "     AND `kids`.`pb` = `parents`.`b`\r\n  )");
  EXPECT_EQ(ShowJoinFilter(*Record("MsSql"), *fk, false),
            "EXISTS (SELECT * FROM\r\n  [parents] WHERE 1 = 1 \r\n     AND [kids].[pa] = [parents].[a]\r\n"
            "     AND [kids].[pb] = [parents].[b]\r\n  )");
}

// The no-match filter is a not exists over the referenced table, and the caption names both tables
// and the constraint.
TEST(RelationFilters, NoMatchAndItsCaption) {
  const auto fk = KidsToParents();
  EXPECT_EQ(NoMatchFilter(*Record("SQLite"), *fk),
            "not exists(SELECT * FROM \r\n`parents` WHERE \r\n`kids`.`pa` = `parents`.`a`\r\nAND\r\n`kids`.`pb` = `parents`.`b`\r\n)");
  EXPECT_EQ(NoMatchCaption(*fk), "Select rows from kids with no match in parents (fk_kids)");
}

// Inside EXISTS an unqualified self-join would bind both sides to the inner row.
TEST(RelationFilters, AKeyOnItsOwnTableAliasesTheInnerTable) {
  // The inner copy is aliased <table>_2. With false, the alias sits on the referenced side
  // (emp_2.id); with true, it sits on the referencing side (emp_2.manager_id).
  const auto db = Record("mysql");
  const auto fk = EmployeeToManager();
  EXPECT_EQ(ShowJoinFilter(*db, *fk, false),
            "EXISTS (SELECT * FROM\r\n  `emp` `emp_2` WHERE 1 = 1 \r\n     AND `emp`.`manager_id` = `emp_2`.`id`\r\n  )");
  EXPECT_EQ(ShowJoinFilter(*db, *fk, true),
            "EXISTS (SELECT * FROM\r\n  `emp` `emp_2` WHERE 1 = 1 \r\n     AND `emp_2`.`manager_id` = `emp`.`id`\r\n  )");
  EXPECT_EQ(NoMatchFilter(*db, *fk), "not exists(SELECT * FROM \r\n`emp` `emp_2` WHERE \r\n`emp`.`manager_id` = `emp_2`.`id`\r\n)");
}

// With false, the master is the referenced table aliased m and d.* is selected; with true, the
// master is kids aliased d and m.* is selected. JoinQueryMasterAlias gives the alias the master's
// condition must use. An empty condition leaves out WHERE.
TEST(RelationFilters, JoinQueryOfBothKinds) {
  const auto db = Record("mysql");
  const auto fk = KidsToParents();
  EXPECT_EQ(JoinQuerySql(*db, *fk, false, "parents", "kids", "m.name = 'x'"),
            "SELECT d.* FROM `parents` m INNER JOIN `kids` d ON d.`pa` = m.`a` AND d.`pb` = m.`b` WHERE m.name = 'x'");
  EXPECT_EQ(JoinQuerySql(*db, *fk, true, "kids", "parents", QString()),
            "SELECT m.* FROM `kids` d INNER JOIN `parents` m ON d.`pa` = m.`a` AND d.`pb` = m.`b`");
  EXPECT_EQ(JoinQueryMasterAlias(false), "m");
  EXPECT_EQ(JoinQueryMasterAlias(true), "d");
}

// The result is one row: a label column fnc, then one distinct count per column, named after that
// column.
TEST(RelationFilters, ColumnVariability) {
  EXPECT_EQ(ColumnVariabilitySql(*Record("MsSql"), "kids", {"pa", "pb"}),
            "select 'count of distinct:' as fnc, count(distinct [pa]) as [pa], count(distinct [pb]) as [pb] from [kids]");
}

// The second field of each key entry is the value the > condition is built from, as the expected
// texts show. A column whose two values are equal (5 and 5) is held with =. A NULL value gives
// that column no condition, but every key column still appears in the DESC ordering.
struct TNewRecordsCase {
  const char* name;
  QList<TKeyExtremes> keys;
  const char* filter;
};

class NewRecords : public ::testing::TestWithParam<TNewRecordsCase> {};

// The filter is built on a MySQL record, where a backslash in a literal is doubled.
TEST_P(NewRecords, Filter) { EXPECT_EQ(NewRecordsFilter(*Record("mysql"), GetParam().keys), QString::fromUtf8(GetParam().filter)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, NewRecords,
    ::testing::Values(
        TNewRecordsCase{"equal first column", {{"a", "5", "5"}, {"b", "10", "9"}}, "`a` = '5' AND `b` > '10' ORDER BY `a` DESC , `b` DESC "},
        TNewRecordsCase{"one column", {{"id", "10", "1"}}, "`id` > '10' ORDER BY `id` DESC "},
        TNewRecordsCase{"a value is one literal", {{"code", "it's\\", "a"}}, "`code` > 'it''s\\\\' ORDER BY `code` DESC "},
        TNewRecordsCase{"a NULL maximum gives no condition", {{"a", nullV, nullV}, {"b", "3", "1"}}, "`b` > '3' ORDER BY `a` DESC , `b` DESC "},
        TNewRecordsCase{"only NULLs: nothing", {{"a", nullV, nullV}}, ""},
        TNewRecordsCase{"no primary key: nothing", {}, ""}),
    TCaseName());

// The script first deletes every virtual-key row naming the table on either side, with the
// apostrophe doubled in an N'' literal, and then adds a GO line. After that come the GetSqlFk
// scripts, incoming key first.
TEST(RelationFilters, FakeConstraintsScriptQuotesTheTableName) {
  const auto db = Record("MsSql");
  const auto in = Key("o'k_lines", "o'k", {{"order_id", "id"}}, true);
  const auto out = Key("o'k", "customers", {{"customer_id", "id"}}, true);
  EXPECT_EQ(FakeConstraintsScript(*db, "o'k", {in.get()}, {out.get()}),
            "DELETE FROM [_fake_fk] WHERE N'o''k' IN ([table], [ref_table])\r\nGO\r\n" + db->GetSqlFk(*in) + db->GetSqlFk(*out));
  EXPECT_TRUE(db->GetSqlFk(*in).contains("VALUES (N'o''k_lines', N'o''k')"));
}

class RelationFiltersLive : public TLiveCatalogTest {
protected:
  // Selects the table's rows under the filter, ordered by the first column; the expected values
  // show the first column joined with |.
  static QString Ids(TDb& db, const char* table, const QString& filter) {
    return FirstColumn(db, QStringLiteral("SELECT * FROM ") + db.fTable(QString::fromLatin1(table)) + QStringLiteral(" WHERE ") +
                               filter + QStringLiteral(" ORDER BY 1"));
  }

  // Kids 10, 11 and 13 match a parent, while 12 at (2,1) does not, and p33 has no kid. Employees
  // 2, 3 and 4 have an existing manager. Employee 5 points to the missing 99, and employee 1 has
  // NULL, which matches nothing, so both are in no-match. Employees 1 and 2 are the ones who
  // manage someone.
  void Family(TDb& db) {
    Run(db, {"CREATE TABLE parents (name VARCHAR(10), a INT, b INT, PRIMARY KEY (a, b))",
             "CREATE TABLE kids (id INT PRIMARY KEY, pa INT, pb INT)",
             "CREATE TABLE emp (id INT PRIMARY KEY, manager_id INT)",
             "INSERT INTO parents VALUES ('p11', 1, 1), ('p12', 1, 2), ('p22', 2, 2), ('p33', 3, 3)",
             "INSERT INTO kids VALUES (10, 1, 1), (11, 1, 2), (12, 2, 1), (13, 2, 2)",
             "INSERT INTO emp VALUES (1, NULL), (2, 1), (3, 1), (4, 2), (5, 99)"});
    const auto fk = KidsToParents();
    EXPECT_EQ(Ids(db, "kids", ShowJoinFilter(db, *fk, false)), "10|11|13");
    EXPECT_EQ(Ids(db, "parents", ShowJoinFilter(db, *fk, true)), "p11|p12|p22");
    EXPECT_EQ(Ids(db, "kids", NoMatchFilter(db, *fk)), "12");  // exactly the orphan
    const auto boss = EmployeeToManager();
    EXPECT_EQ(Ids(db, "emp", ShowJoinFilter(db, *boss, false)), "2|3|4");  // has a manager
    EXPECT_EQ(Ids(db, "emp", ShowJoinFilter(db, *boss, true)), "1|2");     // manages someone
    EXPECT_EQ(Ids(db, "emp", NoMatchFilter(db, *boss)), "1|5");           // no manager row

    // The join query, with the master grid's filter in the master's alias.
    EXPECT_EQ(FirstColumn(db, JoinQuerySql(db, *fk, false, "parents", "kids", WhereWithAlias("name = 'p12' OR a = 2", "m")) +
                                  " ORDER BY 1"),
              "11|13");
    // Kids with id > 10 are 11 at (1,2), 12 at (2,1) and 13 at (2,2). Kid 12 has no parent, so
    // only p12 and p22 come back.
    EXPECT_EQ(FirstColumn(db, JoinQuerySql(db, *fk, true, "kids", "parents", WhereWithAlias("id > 10", "d")) + " ORDER BY 1"),
              "p12|p22");

    TStringGrid grid;
    // pa holds 1,1,2,2 and pb holds 1,2,1,2, so each column has 2 distinct values. Row 0 of the
    // grid holds the headers, so the counts sit in row 1 after the label.
    LoadDataGrid(db, ColumnVariabilitySql(db, "kids", {"pa", "pb"}), grid);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(1, 1), "count of distinct:");
    EXPECT_EQ(grid.Cell(2, 1), "2");
    EXPECT_EQ(grid.Cell(3, 1), "2");
  }
};

KESTREL_SQLITE_AND_MARIADB_TEST(RelationFiltersLive, Family)
