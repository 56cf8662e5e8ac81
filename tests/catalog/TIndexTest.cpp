// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TIndex.h"

#include <gtest/gtest.h>

namespace {
// The column list is kept as one comma-separated string, and the lookups below split it.
TIndex Index(const QString& columns) {
  TIndex index;
  index.columns = columns;
  return index;
}

// A match needs a whole name between commas, compared without regard to case. Blanks after a comma
// are skipped, but a blank inside a name is part of it. In "ida,id", "id" matches only the second
// entry, which makes it not first. An empty list matches nothing.
TEST(TIndexTest, ColumnPlaces) {
  const struct {
    const char* columns;
    const char* column;
    bool contains, first, notFirst;
  } cases[] = {
      {"A, B", "b", true, false, true},          // lower case, after another column and a blank
      {"A,B", "a", true, true, false},
      {"customer_id, order_date", "CUSTOMER_ID", true, true, false},
      {"id", "id", true, true, false},
      {"user_id, id", "id", true, false, true},
      {"user_id", "id", false, false, false},    // only whole names match
      {"id_x, y", "id", false, false, false},
      {"ida,id", "id", true, false, true},
      {"", "id", false, false, false},
      {"order id, shop", "ORDER ID", true, true, false},  // a name may hold a blank
      {"order id, shop", "id", false, false, false},
      {"shop,order id", "order id", true, false, true},
      {"shop, orderid", "order id", false, false, false},
  };
  for (const auto& c : cases) {
    const TIndex index = Index(QString::fromUtf8(c.columns));
    const QString column = QString::fromUtf8(c.column);
    EXPECT_EQ(index.containColumn(column), c.contains) << c.columns << " / " << c.column;
    EXPECT_EQ(index.containColumnInFirstPlace(column), c.first) << c.columns << " / " << c.column;
    EXPECT_EQ(index.containColumnInNotTheFirstPlace(column), c.notFirst) << c.columns << " / " << c.column;
  }
}

// getColumns splits on commas and trims each entry, so "a,b" and "a, b" give the same list. An
// empty string gives an empty list rather than one empty entry. getColumns2 removes only entries
// equal to MANDANT, wherever they stand, and keeps MANDANTX.
TEST(TIndexTest, ColumnLists) {
  EXPECT_EQ(Index(QStringLiteral("a, b, c")).getColumns(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(Index(QStringLiteral("a,b")).getColumns(), (QStringList{"a", "b"}));
  EXPECT_EQ(Index(QString()).getColumns(), QStringList());
  EXPECT_EQ(Index(QStringLiteral("order id, shop,x")).getColumns(), (QStringList{"order id", "shop", "x"}));
  EXPECT_EQ(Index(QStringLiteral("order id, MANDANT")).getColumns2(), (QStringList{"order id"}));
  EXPECT_EQ(Index(QStringLiteral("a, MANDANT, b")).getColumns2(), (QStringList{"a", "b"}));
  EXPECT_EQ(Index(QStringLiteral("MANDANT, a")).getColumns2(), (QStringList{"a"}));
  EXPECT_EQ(Index(QStringLiteral("a, MANDANT")).getColumns2(), (QStringList{"a"}));
  EXPECT_EQ(Index(QStringLiteral("MANDANT")).getColumns2(), QStringList());
  EXPECT_EQ(Index(QStringLiteral("a, MANDANTX")).getColumns2(), (QStringList{"a", "MANDANTX"}));
}

// The primary-key flag decides over the unique flag: with both set, the result is 0, not 16.
TEST(TIndexTest, ImageIndex) {
  TIndex index;
  EXPECT_EQ(index.getImageIndex(), 17);
  index.is_unique = true;
  EXPECT_EQ(index.getImageIndex(), 16);
  index.is_primaryKey = true;
  EXPECT_EQ(index.getImageIndex(), 0);
}
} // namespace
