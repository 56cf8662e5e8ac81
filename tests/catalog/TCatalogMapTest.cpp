// SPDX-License-Identifier: GPL-3.0-or-later
// The catalog cache keyed by table name: the exact name first, else one that differs only in
// letter case, also after lists were added, moved in or removed.
#include "catalog/CatalogListRows.h"
#include "catalog/TCatalogMap.h"
#include "catalog/TIndex.h"

#include <gtest/gtest.h>

namespace {
TEST(TCatalogMapTest, ANameInAnotherLetterCaseFindsTheFirstSuchListAndFollowsChanges) {
  TCatalogMap<TIndex> map;
  EXPECT_EQ(map.Find(QStringLiteral("a")), nullptr);
  TIndexList& upper = map.Ensure(QStringLiteral("Orders"));
  EXPECT_EQ(map.Find(QStringLiteral("ORDERS")), &upper);  // looked up once the name is new
  TIndexList& lower = map.Ensure(QStringLiteral("orders"));
  EXPECT_EQ(map.Find(QStringLiteral("orders")), &lower);  // the exact name first
  EXPECT_EQ(map.Find(QStringLiteral("ORDERS")), &upper);  // else the first in name order
  EXPECT_EQ(map.Find(QStringLiteral("Čaj")), nullptr);
  TIndexList& tea = map.Ensure(QStringLiteral("čaj"));
  EXPECT_EQ(map.Find(QStringLiteral("ČAJ")), &tea);

  // Lists moved in from another map, and lists removed through Lists().
  TCatalogMap<TIndex> loaded;
  loaded.Ensure(QStringLiteral("Items")).push_back(std::make_unique<TIndex>());
  loaded.Ensure(QStringLiteral("orders"));
  AddMissingLists(map, loaded);
  ASSERT_NE(map.Find(QStringLiteral("ITEMS")), nullptr);
  EXPECT_EQ(map.Find(QStringLiteral("ITEMS"))->size(), 1u);
  EXPECT_EQ(map.Find(QStringLiteral("orders")), &lower);  // kept, not replaced
  map.Lists().erase(QStringLiteral("Orders"));
  EXPECT_EQ(map.Find(QStringLiteral("ORDERS")), &lower);
  map.Clear();
  EXPECT_EQ(map.Find(QStringLiteral("ORDERS")), nullptr);
}
} // namespace
