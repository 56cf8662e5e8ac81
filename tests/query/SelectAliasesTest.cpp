// SPDX-License-Identifier: GPL-3.0-or-later
// The query builder's table aliases.
#include "query/SelectAliases.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
struct TAliasCase {
  const char* name;
  QStringList tables;
  QStringList expected;
};

// A table's alias is built from its first letter. "order_items" follows "orders", which also
// starts with "o", so it gets the capital of the letter after the underscore: "oI". On a
// collision, the alias takes the smallest free number. In the last case "o0" is already used by
// offices, so the table named o0 gets "o1". An empty name gets "T" plus the alias count, 3.
const TAliasCase kAliasCases[] = {
    {"a linked table starting like the first gets a capital", {"orders", "order_items"}, {"o", "oI"}},
    {"letters after underscores, a second underscore skipped", {"under_score__x"}, {"usx"}},
    {"capitals not after another capital", {"OrderItems", "XMLHttpRequest"}, {"oi", "xr"}},
    {"an empty name counts the aliases", {"a", "b", ""}, {"a", "b", "T3"}},
    {"a collision gets the smallest free number", {"customers", "carts", "cars"}, {"c", "c0", "c1"}},
    {"a numbered alias next to the first one", {"orders", "offices", "o0"}, {"o", "o0", "o1"}},
};

class TableAliasCases : public ::testing::TestWithParam<TAliasCase> {};

TEST_P(TableAliasCases, MakesOneAliasPerTable) {
  const TAliasCase& c = GetParam();
  EXPECT_EQ(TableAliases(c.tables), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableAliasCases, ::testing::ValuesIn(kAliasCases), TCaseName());
} // namespace
