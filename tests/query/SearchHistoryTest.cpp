// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SearchHistory.h"

#include <gtest/gtest.h>

namespace {
// The new text goes on top. An empty text, or one equal to the current first item, leaves the list
// unchanged.
TEST(SearchHistoryTest, NewTextGoesOnTopUnlessEmptyOrAlreadyFirst) {
  EXPECT_EQ(SearchHistoryAdd({"b", "c"}, "a"), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(SearchHistoryAdd({"a", "b"}, "a"), (QStringList{"a", "b"}));
  EXPECT_EQ(SearchHistoryAdd({"a", "b"}, ""), (QStringList{"a", "b"}));
  EXPECT_EQ(SearchHistoryAdd({}, "a"), (QStringList{"a"}));
}

// Only the first ten items are written, joined by CRLF. Reading splits on LF or CRLF and drops
// empty lines.
TEST(SearchHistoryTest, TextHoldsAtMostTenItemsAndReadsBack) {
  QStringList items;
  for (int i = 1; i <= 12; ++i) items << QString::number(i);
  const QString text = SearchHistoryText(items);
  EXPECT_EQ(text, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
  EXPECT_EQ(SearchHistoryItems(text), items.mid(0, 10));
  EXPECT_EQ(SearchHistoryItems("a\nb\r\n\r\nc"), (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(SearchHistoryItems("").isEmpty());
}
} // namespace
