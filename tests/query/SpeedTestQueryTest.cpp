// SPDX-License-Identifier: GPL-3.0-or-later
// The repeat count of "RUN n x" and the statement the speed test repeats.
#include "query/SpeedTestQuery.h"
#include "support/CaseName.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {
// Only the form "RUN <number>x" yields a count; a missing number, a missing "RUN" or an empty
// string gives 0.
TEST(RunRepeatCount, TheNumberAfterRun) {
  EXPECT_EQ(RunRepeatCount(QStringLiteral("RUN 10x")), 10);
  EXPECT_EQ(RunRepeatCount(QStringLiteral("RUN 1000x")), 1000);
  EXPECT_EQ(RunRepeatCount(QStringLiteral("RUN x")), 0);
  EXPECT_EQ(RunRepeatCount(QStringLiteral("10x")), 0);
  EXPECT_EQ(RunRepeatCount(QString()), 0);
}

struct TSpeedCase {
  const char* name;
  const char* engine;
  const char* input;
  const char* expected;
};

// MySQL gets SQL_NO_CACHE after SELECT unless it is already there, and non-SELECT statements are
// left alone. MS SQL gets OPTION (RECOMPILE) appended after a trailing semicolon and line break
// are dropped, on a new line after a line comment so the hint is not commented out, and never
// twice. SQLite and WITH queries are returned as given.
const TSpeedCase kSpeedCases[] = {
    {"MySQL bypasses the cache", "MYSQL", "select a from t", "SELECT SQL_NO_CACHE a from t"},
    {"MySQL keeps an existing SQL_NO_CACHE", "MYSQL", "SELECT SQL_NO_CACHE a FROM t", "SELECT SQL_NO_CACHE a FROM t"},
    {"MySQL leaves other statements", "MYSQL", "UPDATE t SET a = 1", "UPDATE t SET a = 1"},
    {"MS SQL recompiles", "MSSQL", "SELECT a FROM t", "SELECT a FROM t OPTION (RECOMPILE)"},
    {"MS SQL after a trailing semicolon", "MSSQL", "SELECT a FROM t;\r\n", "SELECT a FROM t OPTION (RECOMPILE)"},
    {"MS SQL after a line comment", "MSSQL", "SELECT a FROM t -- all", "SELECT a FROM t -- all\r\nOPTION (RECOMPILE)"},
    {"MS SQL with the hint already", "MSSQL", "SELECT a FROM t OPTION (RECOMPILE)", "SELECT a FROM t OPTION (RECOMPILE)"},
    {"SQLite unchanged", "SQLITE", "SELECT a FROM t", "SELECT a FROM t"},
    {"a WITH query unchanged", "MSSQL", "WITH x AS (SELECT 1 a) SELECT a FROM x", "WITH x AS (SELECT 1 a) SELECT a FROM x"},
};

class SpeedTestSqlCases : public ::testing::TestWithParam<TSpeedCase> {};

TEST_P(SpeedTestSqlCases, Rewrites) {
  const TSpeedCase& c = GetParam();
  // Comparing as std::string makes gtest print both statements readably when they differ.
  EXPECT_EQ(SpeedTestSql(QString::fromUtf8(c.input), TestEngine(c.engine)).toStdString(), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedTestSqlCases, ::testing::ValuesIn(kSpeedCases), TCaseName());
} // namespace
