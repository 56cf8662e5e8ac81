// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/QueryParams.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
struct TScanCase {
  const char* name;
  QString query;
  TEngine engine;
  QStringList keys;
};

class QueryParameterKeysTest : public ::testing::TestWithParam<TScanCase> {};

// Keys come back once each, in order of first appearance, with their case as written. Casts
// ("::"), ":=" and a lone colon are not keys. Keys inside literals and comments are skipped as
// well. On MySQL, double quotes and backslash escapes enclose literals, and "#" starts a comment.
TEST_P(QueryParameterKeysTest, FindsNamesOutsideLiteralsAndComments) {
  const TScanCase& c = GetParam();
  EXPECT_EQ(QueryParameterKeys(c.query, c.engine), c.keys) << c.name;
}

const TEngine kNone = kTextToolsEngine;
const TEngine kMySql = TEngine::MySql;

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryParameterKeysTest,
    ::testing::Values(
        TScanCase{"plain", "SELECT * FROM t WHERE id = :id", kNone, {":id"}},
        TScanCase{"repeated once", "SELECT :id, :name FROM t WHERE a = :id", kNone, {":id", ":name"}},
        TScanCase{"exact case", "SELECT :ID, :id", kNone, {":ID", ":id"}},
        TScanCase{"underscore and digits", "SELECT :a_1, :_b", kNone, {":a_1", ":_b"}},
        TScanCase{"cast", "SELECT x::int, y::text FROM t", kNone, {}},
        TScanCase{"assignment", "SET @x := 1; SELECT x := 1", kNone, {}},
        TScanCase{"single-quoted literal", "SELECT ':id', '10:30' FROM t", kNone, {}},
        TScanCase{"double-quoted name", "SELECT \":id\" FROM t WHERE a = :a", kNone, {":a"}},
        TScanCase{"double-quoted literal on MySQL", "SELECT \":id\", :a", kMySql, {":a"}},
        TScanCase{"doubled quote stays inside", "SELECT 'it''s :x', :y", kNone, {":y"}},
        TScanCase{"backslash escape on MySQL", "SELECT 'a\\':x', :y", kMySql, {":y"}},
        TScanCase{"line comment", "SELECT 1 -- :a\r\n, :b", kNone, {":b"}},
        TScanCase{"block comment", "SELECT /* :a\r\n :c */ :b", kNone, {":b"}},
        TScanCase{"hash comment on MySQL", "SELECT 1 # :a\r\n, :b", kMySql, {":b"}},
        TScanCase{"colon alone", "SELECT a FROM t WHERE b = ':' || : || :c", kNone, {":c"}},
        TScanCase{"none", "SELECT 1", kNone, {}}),
    TCaseName());

// UnfilledParameters lists the query's keys that have no row, keeping the order and exact-case
// matching of QueryParameterKeys.
TEST(UnfilledParametersTest, ListsKeysWithoutARowInFirstAppearanceOrder) {
  const QString query = QStringLiteral("SELECT :b, :a, ':c' FROM t WHERE x = :b");
  EXPECT_EQ(UnfilledParameters(query, {}), (QStringList{":b", ":a"}));
  EXPECT_EQ(UnfilledParameters(query, {{":a", "5"}}), (QStringList{":b"}));
  // An empty value is a value: the parameter is bound as empty text.
  EXPECT_TRUE(UnfilledParameters(query, {{":a", ""}, {":b", ""}}).isEmpty());
  // Rows of other statements do not fill this one; keys compare exactly.
  EXPECT_EQ(UnfilledParameters(query, {{":A", "1"}, {":x", "2"}, {":b", "3"}}), (QStringList{":a"}));
  EXPECT_TRUE(UnfilledParameters(QStringLiteral("SELECT x::int, y := 1"), {}).isEmpty());
}
} // namespace
