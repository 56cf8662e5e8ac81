// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/SearchTry.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// One case: SearchTry is given the tables, the table-name prefix and a column name, and must
// return the position in tables of the table the column refers to, or -1 when none fits.
struct TSearchTryCase {
  const char* name;
  QStringList tables;
  const char* prefix;
  const char* column;
  int found;
};

class SearchTryTest : public ::testing::TestWithParam<TSearchTryCase> {};

TEST_P(SearchTryTest, GuessesTheReferencedTable) {
  const TSearchTryCase& c = GetParam();
  // The prefix and column arrive as UTF-8 C strings; only the returned index is compared.
  EXPECT_EQ(SearchTry(c.tables, QString::fromUtf8(c.prefix), QString::fromUtf8(c.column)), c.found);
}

// "customer" sits at index 3, after its plural at index 1, so the second case shows the singular
// match wins even though it comes later in the list.
const QStringList kTables = {QStringLiteral("orders"), QStringLiteral("customers"), QStringLiteral("boxes"), QStringLiteral("customer")};

const TSearchTryCase kSearchTryCases[] = {
    {"pattern 1: the column is the table's name", kTables, "", "orders", 0},
    {"pattern 3: singular table wins over pattern 6", kTables, "", "customer_id", 3},
    {"pattern 6: plural table only", {QStringLiteral("orders"), QStringLiteral("customers")}, "", "customer_id", 1},
    {"pattern 2 with a prefix", {QStringLiteral("shop_orders")}, "shop_", "fk_orders", 0},
    {"pattern 3 with a prefix", {QStringLiteral("x"), QStringLiteral("shop_customer")}, "shop_", "customer_id", 1},
    {"pattern 9: es plural", {QStringLiteral("boxes")}, "", "box_id", 0},
    {"letter case is ignored", {QStringLiteral("Customers")}, "", "Customer_ID", 0},
    {"no match", kTables, "", "price", -1},
};
// TCaseName() is the gtest parameter-name generator for these instances.
INSTANTIATE_TEST_SUITE_P(Cases, SearchTryTest, ::testing::ValuesIn(kSearchTryCases), TCaseName());
} // namespace
