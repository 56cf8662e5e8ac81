// SPDX-License-Identifier: GPL-3.0-or-later
// The indexed terms read back from a stored CREATE INDEX statement.
#include "catalog/IndexTerms.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
struct TTermsCase {
  const char* name;
  const char* sql;
  QStringList terms;
};

class IndexTermsTest : public ::testing::TestWithParam<TTermsCase> {};

// Per the cases, terms split only at top-level commas of the list after the table name: quoted
// names, string literals with doubled quotes, nested calls and comments do not split; a trailing
// ASC or DESC is dropped while COLLATE stays; the WHERE clause is ignored; a missing or unclosed
// list gives no terms.
TEST_P(IndexTermsTest, TermsBetweenTheTableParentheses) {
  EXPECT_EQ(CreateIndexTerms(QString::fromUtf8(GetParam().sql)), GetParam().terms);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexTermsTest,
    ::testing::Values(
        TTermsCase{"plain", "CREATE INDEX i ON t(a, b)", {"a", "b"}},
        TTermsCase{"orderAndNesting", "CREATE INDEX i ON t (lower(x) DESC, substr(y, 1, 2) asc) WHERE x > (1)",
                   {"lower(x)", "substr(y, 1, 2)"}},
        TTermsCase{"quotedNamesWithCommasAndParentheses",
                   "CREATE INDEX \"i(1,\" ON [t (a,b)] (\"c,d)\", `e(`, [f,g])", {"\"c,d)\"", "`e(`", "[f,g]"}},
        TTermsCase{"literalsAndDoubledQuotes", "CREATE INDEX i ON t (coalesce(a, 'x'',)'), \"q\"\"(\")",
                   {"coalesce(a, 'x'',)')", "\"q\"\"(\""}},
        TTermsCase{"comments", "CREATE INDEX i /* ( */ ON t -- (\n (a /* , */, b)", {"a /* , */", "b"}},
        TTermsCase{"collation", "CREATE INDEX i ON t (a COLLATE NOCASE DESC)", {"a COLLATE NOCASE"}},
        TTermsCase{"noList", "CREATE INDEX i ON t", {}},
        TTermsCase{"unclosed", "CREATE INDEX i ON t (a, b", {}},
        TTermsCase{"empty", "", {}}),
    TCaseName());
} // namespace
