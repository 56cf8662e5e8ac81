// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/QueryPieces.h"

#include <gtest/gtest.h>

namespace {
// QueryOrderBy returns what follows ORDER BY, trailing space included. QueryWithoutOrderBy cuts
// that part but keeps the space before it. QueryWhere returns everything after WHERE, ordering
// included. A statement with neither keyword gives empty pieces and comes back unchanged.
TEST(QueryPiecesTest, OrderByWhereAndTheRest) {
  const QString q = QStringLiteral("SELECT * FROM `t` WHERE a = 1 ORDER BY `b` DESC ");
  EXPECT_EQ(QueryOrderBy(q), QStringLiteral("`b` DESC "));
  EXPECT_EQ(QueryWithoutOrderBy(q), QStringLiteral("SELECT * FROM `t` WHERE a = 1 "));
  EXPECT_EQ(QueryWhere(q), QStringLiteral("a = 1 ORDER BY `b` DESC "));
  const QString bare = QStringLiteral("SELECT * FROM `t` ");
  EXPECT_EQ(QueryOrderBy(bare), QString());
  EXPECT_EQ(QueryWithoutOrderBy(bare), bare);
  EXPECT_EQ(QueryWhere(bare), QString());
}

struct AliasCase {
  const char* where;
  const char* expected;
};

class WhereWithAliasTest : public ::testing::TestWithParam<AliasCase> {};

// Bare, backtick and bracket names get "d.", as does an already qualified t.a. Keywords, numbers,
// string literals, a word starting with a digit such as 2abc, and double-quoted names are left
// alone. After a line break, the ORDER BY column is prefixed, but a backtick name opening the line
// is not.
TEST_P(WhereWithAliasTest, PrefixesColumnReferencesOnly) {
  EXPECT_EQ(WhereWithAlias(QString::fromUtf8(GetParam().where), QStringLiteral("d")), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhereWithAliasTest,
    ::testing::Values(AliasCase{"a = 1", "d.a = 1"}, AliasCase{"a=1 AND b<>2", "d.a=1 AND d.b<>2"},
                      AliasCase{"name like '%x y%' OR city = 'it''s a b'", "d.name like '%x y%' OR d.city = 'it''s a b'"},
                      AliasCase{"`my col` = 1 and [other] is null", "d.`my col` = 1 and d.[other] is null"},
                      AliasCase{"x IN (1, 2) AND NOT y", "d.x IN (1, 2) AND NOT d.y"},
                      AliasCase{"(a+b)*c/e-f%g>h", "(d.a+d.b)*d.c/d.e-d.f%d.g>d.h"}, AliasCase{"t.a = 1", "d.t.a = 1"},
                      AliasCase{"\"q col\" = 1", "\"q col\" = 1"}, AliasCase{"a = 1\r\nORDER BY b DESC", "d.a = 1\r\nORDER BY d.b DESC"},
                      AliasCase{"a = 1\r\n`b` = 2", "d.a = 1\r\n`b` = 2"}, AliasCase{"x1_2 is TRUE or y is false", "d.x1_2 is TRUE or d.y is false"},
                      AliasCase{"abc1 = 2abc", "d.abc1 = 2abc"}, AliasCase{"", ""}));
}  // namespace
