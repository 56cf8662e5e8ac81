// SPDX-License-Identifier: GPL-3.0-or-later
// Which tab a text opens in, and the numbering and closing of query tabs.
#include "query/QueryTabRules.h"

#include <gtest/gtest.h>

namespace {
using TAction = TQueryTabRules::TAction;

struct ChooseCase {
  bool connected;
  int tabCount;
  const char* lastText;
  const char* query;
  TAction expected;
};

class QueryTabChoice : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(QueryTabChoice, FollowsTheReuseRules) {
  const ChooseCase& c = GetParam();
  EXPECT_EQ(TQueryTabRules::Choose(c.connected, c.tabCount, QString::fromUtf8(c.lastText), QString::fromUtf8(c.query)),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryTabChoice,
    ::testing::Values(
        ChooseCase{false, 3, "", "select 1", TAction::Nothing},            // no connection: no tab
        ChooseCase{true, 0, "", "select 1", TAction::CreateNew},           // the first tab
        ChooseCase{true, 2, " select 1\r\n", "select 1 ", TAction::ActivateLast},  // same text, trimmed
        ChooseCase{true, 2, "select 2", "select 1", TAction::CreateNew},
        ChooseCase{true, 2, " \r\n ", "select 1", TAction::FillLast},      // the last editor is empty
        ChooseCase{true, 2, "", "", TAction::CreateNew},                   // an empty query always makes a tab
        ChooseCase{true, 2, "select 1", "", TAction::CreateNew}));

TEST(QueryTabRules, NumbersAreNeverReused) {
  TQueryTabRules rules;
  EXPECT_EQ(rules.Create(), 1);
  EXPECT_EQ(rules.Create(), 2);
  EXPECT_EQ(rules.Create(), 3);
  EXPECT_TRUE(rules.Close(3));
  EXPECT_EQ(rules.Create(), 4);
  EXPECT_EQ(TQueryTabRules::Caption(4), QStringLiteral("Query 4"));
  EXPECT_EQ(TQueryTabRules::PageName(4), QStringLiteral("ts4"));
  EXPECT_EQ(TQueryTabRules::TabName(4), QStringLiteral("qt4"));
  EXPECT_EQ(rules.Numbers(), (QList<int>{1, 2, 4}));
  EXPECT_EQ(rules.LastId(), 4);
}

TEST(QueryTabRules, TheFirstTabCannotBeClosed) {
  TQueryTabRules rules;
  rules.Create();
  rules.Create();
  EXPECT_FALSE(rules.Close(1));
  EXPECT_FALSE(rules.Close(7));  // not open
  EXPECT_TRUE(rules.Close(2));
  EXPECT_FALSE(rules.Close(2));  // already closed
  EXPECT_EQ(rules.Numbers(), (QList<int>{1}));
  EXPECT_FALSE(TQueryTabRules::Closable(1));
  EXPECT_TRUE(TQueryTabRules::Closable(2));
}
} // namespace
