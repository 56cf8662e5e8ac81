// SPDX-License-Identifier: GPL-3.0-or-later
// The aggregate statement over a data view's statement, as exact text per engine.
#include "data/AggregateSql.h"

#include "catalog/TDb.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// One engine and statement with the exact aggregate text expected for count(*).
struct TAggregateSqlCase {
  const char* name;
  const char* driverId;
  const char* statement;
  const char* expected;  // nullptr: no aggregate
};

class AggregateSqlText : public ::testing::TestWithParam<TAggregateSqlCase> {};

TEST_P(AggregateSqlText, WrapsAQueryAndNothingElse) {
  const TAggregateSqlCase& c = GetParam();
  TDb db;
  db.driverId = QString::fromUtf8(c.driverId);
  const std::optional<QString> text = AggregateSql(&db, QString::fromUtf8(c.statement), QStringLiteral("count(*)"));
  if (c.expected == nullptr) {
    EXPECT_FALSE(text.has_value()) << text.value_or(QString()).toStdString();
  } else {
    EXPECT_EQ(text.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AggregateSqlText,
    ::testing::Values(
        TAggregateSqlCase{"MySQL query as it stands", "mysql", "SELECT a FROM t ORDER BY a LIMIT 3;",
                          "SELECT count(*) FROM (\nSELECT a FROM t ORDER BY a LIMIT 3\n) `kestrel_rows`"},
        TAggregateSqlCase{"MySQL call", "mysql", "CALL refill()", nullptr},
        TAggregateSqlCase{"MySQL batch", "mysql", "SELECT 1; SELECT 2", nullptr},
        TAggregateSqlCase{"MySQL select into", "mysql", "SELECT a INTO @x FROM t", nullptr},
        TAggregateSqlCase{"SQLite with", "SQLite", "WITH n AS (SELECT 1 AS x) SELECT x FROM n",
                          "SELECT count(*) FROM (\nWITH n AS (SELECT 1 AS x) SELECT x FROM n\n) `kestrel_rows`"},
        TAggregateSqlCase{"SQLite pragma", "SQLite", "PRAGMA table_info(t)", nullptr},
        TAggregateSqlCase{"MS SQL without its order", "MsSql", "SELECT [a] FROM [t] WHERE [a] > 1 ORDER BY [a]",
                          "SELECT count(*) FROM (\nSELECT [a] FROM [t] WHERE [a] > 1\n) [kestrel_rows]"},
        TAggregateSqlCase{"MS SQL with", "MsSql", "WITH n AS (SELECT 1 AS x) SELECT x FROM n", nullptr},
        TAggregateSqlCase{"MS SQL procedure", "MsSql", "EXEC sp_refill", nullptr},
        TAggregateSqlCase{"Firebird", "ib", "SELECT a FROM t", nullptr}),
    TCaseName());

// Without a database there is no engine to quote for, so no aggregate is returned.
TEST(AggregateSqlNoDb, NoConnectionNoAggregate) { EXPECT_FALSE(AggregateSql(nullptr, QStringLiteral("SELECT 1"), QStringLiteral("count(*)"))); }
}  // namespace
