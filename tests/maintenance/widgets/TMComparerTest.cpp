// SPDX-License-Identifier: GPL-3.0-or-later
// The line comparer window: its columns follow the window's width, loading goes to the
// first difference, and Next and Previous visit every difference in turn from the one
// shown last, skipping rows that "Hide whitespace" draws as equal.
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "maintenance/widgets/TMComparer.h"

#include <QAction>
#include <QCheckBox>
#include <gtest/gtest.h>

namespace {
// Differences in rows 1, 2 and 6; row 4 differs only in doubled blanks.
void LoadSample(TMComparer& comparer) {
  comparer.LoadStringLists(QStringLiteral("left"),
                           {"x1", "x2", "s3", "a  b", "s5", "x6", "s7", "s8", "s9"},
                           {"y1", "y2", "s3", "a b", "s5", "y6", "s7", "s8", "s9"}, QStringLiteral("right"));
}

TEST(TMComparerTest, FirstNextAndPreviousVisitEveryDifferenceInOrder) {
  TMComparer comparer;
  comparer.HideWhitespace()->setChecked(true);
  LoadSample(comparer);
  TStringGrid& grid = comparer.Grid();
  EXPECT_EQ(grid.RowCount(), 10);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("left"));
  EXPECT_EQ(grid.Cell(3, 0), QStringLiteral("right"));
  EXPECT_TRUE(comparer.GridView()->RowSelect());
  EXPECT_EQ(comparer.DifferenceRow(), 1);
  EXPECT_EQ(grid.CurrentRow(), 1);
  comparer.NextAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 2);
  comparer.NextAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 6) << "row 4 differs only in blanks";
  EXPECT_EQ(grid.CurrentRow(), 4) << "two rows above the difference";
  comparer.NextAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 6) << "no further difference: nothing moves";
  comparer.PreviousAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 2);
  comparer.PreviousAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 1);
  comparer.PreviousAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 1);

  comparer.HideWhitespace()->setChecked(false);
  comparer.NextAction()->trigger();
  comparer.NextAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 4) << "with blanks shown, row 4 is a difference";
}

TEST(TMComparerTest, ColumnsFollowTheWindowWidth) {
  TMComparer comparer;
  LoadSample(comparer);
  comparer.showNormal();
  comparer.resize(1000, 400);
  EXPECT_EQ(comparer.Grid().ColWidth(0), 40);
  EXPECT_EQ(comparer.Grid().ColWidth(1), 430);
  EXPECT_EQ(comparer.Grid().ColWidth(2), 40);
  EXPECT_EQ(comparer.Grid().ColWidth(3), 430);
}

TEST(TMComparerTest, ShortComparisonsStayAtTheTop) {
  TMComparer comparer;
  comparer.LoadStringLists(QStringLiteral("l"), {"a", "b"}, {"a", "c"}, QStringLiteral("r"));
  EXPECT_EQ(comparer.DifferenceRow(), 0);
  comparer.NextAction()->trigger();
  EXPECT_EQ(comparer.DifferenceRow(), 2);
}
} // namespace
