// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TFk.h"

#include <gtest/gtest.h>

namespace {
TFk Composite() {
  TFk fk;
  fk.table = QStringLiteral("order_items");
  fk.referencedTable = QStringLiteral("orders");
  fk.AddRef(QStringLiteral("order_no"), QStringLiteral("no"));
  fk.AddRef(QStringLiteral("order_year"), QStringLiteral("year"));
  return fk;
}

// An empty record has no pair storage at all, so RefCount is 0, refs stays null and the column
// list is an empty QString rather than a blank one. AddRef appends, so pairs keep insertion order
// and Ref is zero-based: Ref(1) is the second pair added. With true, each column gets its own
// side's table as prefix: table for columns, referencedTable for referenced columns.
TEST(TFkTest, PairsKeepTheirOrder) {
  TFk empty;
  EXPECT_EQ(empty.RefCount(), 0);
  EXPECT_EQ(empty.refs, nullptr);
  EXPECT_EQ(empty.columnsCsv(true), QString());
  const TFk fk = Composite();
  ASSERT_EQ(fk.RefCount(), 2);
  EXPECT_EQ(fk.Ref(1).column, QStringLiteral("order_year"));
  EXPECT_EQ(fk.columnsCsv(false), QStringLiteral("order_no, order_year"));
  EXPECT_EQ(fk.columnsCsv(true), QStringLiteral("order_items.order_no, order_items.order_year"));
  EXPECT_EQ(fk.referencedColumnCsv(false), QStringLiteral("no, year"));
  EXPECT_EQ(fk.referencedColumnCsv(true), QStringLiteral("orders.no, orders.year"));
}

// Each lookup matches the exact text and only on its own side of the pairs. Case matters, and a
// referenced name does not count as a column. MirrorColumn maps a column to the referenced column
// of the same pair, and MirrorRefColumn does the reverse. A name missing from that side gives an
// empty QString.
TEST(TFkTest, ColumnTestsAreExact) {
  const TFk fk = Composite();
  EXPECT_TRUE(fk.ContainsColumn(QStringLiteral("order_year")));
  EXPECT_FALSE(fk.ContainsColumn(QStringLiteral("ORDER_YEAR")));
  EXPECT_FALSE(fk.ContainsColumn(QStringLiteral("year")));
  EXPECT_TRUE(fk.ContainsReferencedColumn(QStringLiteral("year")));
  EXPECT_FALSE(fk.ContainsReferencedColumn(QStringLiteral("order_year")));
  EXPECT_EQ(fk.MirrorColumn(QStringLiteral("order_year")), QStringLiteral("year"));
  EXPECT_EQ(fk.MirrorColumn(QStringLiteral("year")), QString());
  EXPECT_EQ(fk.MirrorRefColumn(QStringLiteral("no")), QStringLiteral("order_no"));
  EXPECT_EQ(fk.MirrorRefColumn(QStringLiteral("order_no")), QString());
}

// The third pair repeats the column order_no, so a rename touches only the first pair that
// matches: the list reads "ono, order_year, order_no". A rename returns false when no pair
// matches. Matching is case sensitive, so "YR" misses the pair just renamed to "yr".
TEST(TFkTest, RenamesChangeTheFirstMatchingPair) {
  TFk fk = Composite();
  fk.AddRef(QStringLiteral("order_no"), QStringLiteral("no2"));
  EXPECT_TRUE(fk.RenameColumn(QStringLiteral("order_no"), QStringLiteral("ono")));
  EXPECT_EQ(fk.columnsCsv(false), QStringLiteral("ono, order_year, order_no"));
  EXPECT_FALSE(fk.RenameColumn(QStringLiteral("missing"), QStringLiteral("x")));
  EXPECT_TRUE(fk.RenameReferencedColumn(QStringLiteral("year"), QStringLiteral("yr")));
  EXPECT_EQ(fk.referencedColumnCsv(false), QStringLiteral("no, yr, no2"));
  EXPECT_FALSE(fk.RenameReferencedColumn(QStringLiteral("YR"), QStringLiteral("x")));
}
} // namespace
