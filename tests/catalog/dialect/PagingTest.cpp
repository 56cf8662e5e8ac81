// SPDX-License-Identifier: GPL-3.0-or-later
// Default ordering and paging as text.
#include "DialectTestSupport.h"

#include "catalog/dialect/DataSort.h"
#include "catalog/dialect/Paging.h"

namespace {
// Every test here runs on the MsSql engine with two tables: orders, keyed on id and then line, and
// log, which has no primary key. The key columns are the ones marked true.
class PagingTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    Engine("MsSql", "MSSQL");
    AddTable("orders", {{"id", "int", true}, {"note", "varchar(20)"}, {"line", "int", true}});
    AddTable("log", {{"at", "datetime"}, {"text", "varchar(200)"}});
  }
  // The default ordering starts with a space and the select ends with one, so each expected MsSql
  // text has two spaces before ORDER BY.
  QString Orders() { return QStringLiteral("SELECT * FROM [orders] ") + SqlOrderBy(db, QStringLiteral("orders")); }
};

TEST_F(PagingTest, OrderingByTheKeyInEitherDirectionOrNone) {
  // By default the ordering is every primary-key column, in declared order, each descending.
  EXPECT_EQ(SqlOrderBy(db, QStringLiteral("orders")), QStringLiteral(" ORDER BY [id] DESC , [line] DESC "));
  EXPECT_EQ(SqlOrderBy(db, QStringLiteral("log")), QString());  // no primary key
  SetDataSort(TDataSort::PrimaryKeyAscending);
  EXPECT_EQ(SqlOrderBy(db, QStringLiteral("orders")), QStringLiteral(" ORDER BY [id] ASC , [line] ASC "));
  SetDataSort(TDataSort::WithoutSorting);
  EXPECT_EQ(SqlOrderBy(db, QStringLiteral("orders")), QString());
  // A saved ordering is returned as it is stored, with only a leading space added. It applies even
  // when sorting is switched off.
  db.GetTableByName(QStringLiteral("orders"))->FdefaultOrderBy = QStringLiteral("ORDER BY note");
  EXPECT_EQ(SqlOrderBy(db, QStringLiteral("orders")), QStringLiteral(" ORDER BY note"));  // a saved ordering wins
  // Building orderings and paging text sends no statement to the runner.
  EXPECT_TRUE(runner.statements.isEmpty());
}

TEST_F(PagingTest, MsSqlPagingForms) {
  // With no count or offset given, paging defaults to 1000 rows from offset 0. Because an ORDER BY
  // is present, the OFFSET ... FETCH NEXT form is used.
  EXPECT_EQ(SqlLimit(db, Orders(), QStringLiteral("orders")),
            QStringLiteral("SELECT * FROM [orders]  ORDER BY [id] DESC , [line] DESC  OFFSET 0 ROWS FETCH NEXT 1000 ROWS ONLY"));
  EXPECT_EQ(SqlLimit(db, Orders(), QStringLiteral("orders"), 500, 2000),
            QStringLiteral("SELECT * FROM [orders]  ORDER BY [id] DESC , [line] DESC  OFFSET 2000 ROWS FETCH NEXT 500 ROWS ONLY"));
  // Without an ORDER BY the leading "SELECT" is swapped for "select top N ". Here N is the default
  // count of 1000.
  EXPECT_EQ(SqlLimit(db, QStringLiteral("SELECT * FROM [log] "), QStringLiteral("log")), QStringLiteral("select top 1000  * FROM [log] "));
  // An offset without an ordering becomes the difference of two top queries. Top (count + offset)
  // = 4000 rows, except the first 3000.
  EXPECT_EQ(SqlLimit(db, QStringLiteral("SELECT * FROM [log]"), QStringLiteral("log"), 1000, 3000),
            QStringLiteral("select top 4000  * FROM [log] except select top 3000  * FROM [log]"));
  SetDataSort(TDataSort::WithoutSorting);  // no saved ordering: "select top" also for a keyed table
  // With sorting off, the keyed orders table gets no ORDER BY, so it also takes the top form: 10
  // rows, offset 0.
  EXPECT_EQ(SqlLimit(db, QStringLiteral("SELECT * FROM [orders]"), QStringLiteral("orders"), 10, 0),
            QStringLiteral("select top 10  * FROM [orders]"));
}

TEST_F(PagingTest, OtherEnginesUseLimit) {
  // MySQL and SQLite both take "LIMIT offset, count" appended after a space.
  for (const char* driverId : {"mysql", "SQLite"}) {
    db.driverId = QString::fromUtf8(driverId);
    EXPECT_EQ(SqlLimit(db, QStringLiteral("SELECT * FROM `log`"), QStringLiteral("log")), QStringLiteral("SELECT * FROM `log` LIMIT 0, 1000"));
    // An offset of 5000000000 does not fit in 32 bits. It comes out unchanged, so the offset is
    // not narrowed on the way.
    EXPECT_EQ(SqlLimit(db, QStringLiteral("SELECT 1"), QStringLiteral("log"), 25, 5000000000),
              QStringLiteral("SELECT 1 LIMIT 5000000000, 25"));
  }
}
} // namespace
