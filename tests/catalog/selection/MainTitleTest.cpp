// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/MainTitle.h"

#include <gtest/gtest.h>

// The base is "Kestrel " plus the version; on the tables page the table is shown only with
// withSelection set, and a description follows in parentheses with two spaces before the dash.
TEST(MainTitleTest, TheTitleNamesConnectionTableOrRoutine) {
  const QString base = QStringLiteral("Kestrel ") + VersionText();
  EXPECT_EQ(BaseTitle(), base);
  TTitleParts parts;
  parts.connection = QStringLiteral("Shop");
  parts.tablesPage = true;
  parts.table = QStringLiteral("orders");
  EXPECT_EQ(MainTitle(parts), base);  // without the table part
  parts.withSelection = true;
  EXPECT_EQ(MainTitle(parts), QStringLiteral("Shop - orders - ") + base);
  parts.description = QStringLiteral("all orders");
  EXPECT_EQ(MainTitle(parts), QStringLiteral("Shop - orders (all orders)  - ") + base);
  parts.tablesPage = false;
  // On the functions page the table is dropped and the routine, once set, takes its place.
  parts.functionsPage = true;
  EXPECT_EQ(MainTitle(parts), QStringLiteral("Shop - ") + base);
  parts.routine = QStringLiteral("sp_x");
  EXPECT_EQ(MainTitle(parts), QStringLiteral("Shop - sp_x - ") + base);
  // Without a connection only the base is left, whatever else is set.
  parts.connection.clear();
  EXPECT_EQ(MainTitle(parts), base);
}

TEST(MainTitleTest, VersionHasThreeNumbers) {
  // The version is cut or padded to three numbers: "2.5" gets ".0", a fourth number is dropped.
  EXPECT_EQ(VersionText(QStringLiteral("1.2.3")), QStringLiteral("1.2.3"));
  EXPECT_EQ(VersionText(QStringLiteral("2.5")), QStringLiteral("2.5.0"));
  EXPECT_EQ(VersionText(QStringLiteral("1.2.3.4")), QStringLiteral("1.2.3"));
}

TEST(MainTitleTest, StatusPanelTexts) {
  EXPECT_EQ(TablesCountText(5), QStringLiteral("5 tables / views"));
  EXPECT_EQ(FunctionsCountText(2), QStringLiteral("2 functions / procedures"));
  // In search mode the first number counts results; otherwise the second counts favorites, and
  // zero favorites give an empty text.
  EXPECT_EQ(SearchOrFavoritesText(true, 3, 7), QStringLiteral("3 results"));
  EXPECT_EQ(SearchOrFavoritesText(false, 3, 7), QStringLiteral("Favorited items: 7"));
  EXPECT_EQ(SearchOrFavoritesText(false, 3, 0), QString());
}
