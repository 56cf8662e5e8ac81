// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/TableHistory.h"

#include <gtest/gtest.h>

TEST(TableHistoryTest, KeepsTheLastTwentyDistinctNeighboursAndGoesBack) {
  TTableHistory history;
  EXPECT_FALSE(history.CanGoBack());
  history.Add(QStringLiteral("a"));
  history.Add(QStringLiteral("a"));  // the same table twice in a row counts once
  EXPECT_EQ(history.Names(), QStringList({QStringLiteral("a")}));
  EXPECT_FALSE(history.CanGoBack());
  for (int i = 1; i <= 20; ++i) history.Add(QStringLiteral("t%1").arg(i));
  ASSERT_EQ(history.Names().size(), 20);  // the 21st entry dropped the oldest
  EXPECT_EQ(history.Names().first(), QStringLiteral("t1"));
  EXPECT_TRUE(history.CanGoBack());
  EXPECT_EQ(history.Back(), QStringLiteral("t19"));
  history.Add(QStringLiteral("t19"));  // going there adds nothing: it already is the last entry
  EXPECT_EQ(history.Names().size(), 19);
  history.Add(QStringLiteral("t1"));  // an earlier table again is a new entry
  EXPECT_EQ(history.Names().size(), 20);
  EXPECT_EQ(history.Back(), QStringLiteral("t19"));
}

TEST(TableHistoryTest, BackOnAShortHistoryEndsEmpty) {
  TTableHistory history;
  EXPECT_EQ(history.Back(), QString());
  history.Add(QStringLiteral("a"));
  EXPECT_EQ(history.Back(), QString());
  EXPECT_TRUE(history.Names().isEmpty());
}
