// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/GoToRequest.h"

#include <gtest/gtest.h>

// An argument is "path=", a connection id, a colon and a table name.
TEST(GoToRequestTest, ArgumentsNameAConnectionIdAndATable) {
  struct TCase {
    const char* argument;
    bool valid;
    const char* id;
    const char* table;
  };
  // Only the first colon splits, so a table may hold colons; the id may be empty; "PATH=" fails
  // because the prefix is matched in its exact letter case.
  const TCase cases[] = {
      {"path=ABC:orders", true, "ABC", "orders"},
      {"path={A-1}:dbo.t:x", true, "{A-1}", "dbo.t:x"},  // the first ":" splits
      {"path=:orders", true, "", "orders"},
      {"path=ABC", false, "", ""},                      // no ":"
      {"ABC:orders", false, "", ""},                    // not "path="
      {"PATH=ABC:orders", false, "", ""},
      {"", false, "", ""},
  };
  for (const TCase& c : cases) {
    const auto request = ParseGoToArgument(QString::fromUtf8(c.argument));
    // ASSERT ends the loop at the first case whose validity differs, so the fields are only read
    // from requests that parsed.
    ASSERT_EQ(request.has_value(), c.valid) << c.argument;
    if (!request) continue;
    EXPECT_EQ(request->connectionId, QString::fromUtf8(c.id)) << c.argument;
    EXPECT_EQ(request->tableName, QString::fromUtf8(c.table)) << c.argument;
  }
}

TEST(GoToRequestTest, TheFirstArgumentThatIsNoOptionCounts) {
  // The first element, the program name, is never parsed, and an option such as --demo is passed
  // over.
  const auto request = GoToRequestOf({QStringLiteral("kestrel"), QStringLiteral("--demo"), QStringLiteral("path=X:t")});
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->connectionId, QStringLiteral("X"));
  EXPECT_FALSE(GoToRequestOf({QStringLiteral("kestrel")}).has_value());
  // "x" is the first argument that is no option, so it alone is parsed and fails, and the later
  // path argument is never reached.
  EXPECT_FALSE(GoToRequestOf({QStringLiteral("kestrel"), QStringLiteral("x"), QStringLiteral("path=X:t")}).has_value());
}

// The filter is what follows WHERE, ORDER BY included; without WHERE it is the ORDER BY clause;
// with neither it is empty.
TEST(GoToRequestTest, TheFilterIsWhatFollowsWhereElseTheOrdering) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT * FROM t WHERE a=1 ORDER BY b", "a=1 ORDER BY b"},
      {"select * from t where a = 'x'", "a = 'x'"},
      {"SELECT * FROM t ORDER BY b", "ORDER BY b"},
      {"SELECT * FROM t order by b desc", "order by b desc"},
      {"SELECT * FROM t", ""},
      {"SELECT * FROM wherever", ""},
  };
  // Keywords match in either letter case, yet "wherever" as a table name is not taken for WHERE.
  for (const auto& [query, filter] : cases) EXPECT_EQ(FilterOfQuery(QString::fromUtf8(query), TEngine::Sqlite), QString::fromUtf8(filter)) << query;
}
