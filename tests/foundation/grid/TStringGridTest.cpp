#include "foundation/grid/TStringGrid.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(TCellText, KeepsShortAndLongTextsExactly) {
  const char* cases[] = {"", "a", "exactly15bytes!", "sixteen-bytes!!!", "´n'uˇlˇl´",
                         "a much longer text that lives on the heap"};
  for (const char* text : cases) {
    TCellText cell(text);
    EXPECT_EQ(cell.view(), std::string_view(text));
    TCellText copy = cell;
    TCellText moved = std::move(cell);
    EXPECT_EQ(copy.view(), std::string_view(text));
    EXPECT_EQ(moved.view(), std::string_view(text));
    EXPECT_TRUE(cell.empty());  // NOLINT(bugprone-use-after-move): a moved-from cell is empty
  }
}

TEST(TStringGrid, GrowsAndShrinksKeepingCells) {
  TStringGrid grid(3, 3);
  grid.SetCell(1, 1, QStringLiteral("b"));
  grid.SetCell(2, 2, QStringLiteral("čšž"));
  grid.SetSize(5, 4);
  EXPECT_EQ(grid.Cell(1, 1), "b");
  EXPECT_EQ(grid.Cell(2, 2), "čšž");
  EXPECT_EQ(grid.Cell(4, 3), "");
  grid.SetSize(2, 2);
  EXPECT_EQ(grid.Cell(1, 1), "b");
  EXPECT_EQ(grid.Cell(2, 2), "");  // outside reads empty
  grid.SetCell(7, 7, QStringLiteral("x"));  // outside writes nothing
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 2);
}

TEST(TStringGrid, DeleteRowAndColumnMoveTheRest) {
  TStringGrid grid(3, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) grid.SetCell(c, r, QStringLiteral("%1%2").arg(c).arg(r));
  grid.SetRowHeight(2, -1);
  grid.DeleteRow(1);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Row(1), QStringList({"02", "12", "22"}));
  EXPECT_EQ(grid.RowHeight(1), -1);  // the hidden row moved up with its cells
  grid.SetColWidth(2, -1);
  grid.DeleteCol(0);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.Row(0), QStringList({"10", "20"}));
  EXPECT_EQ(grid.ColWidth(1), -1);
}

TEST(TStringGrid, MoveAndSwapRows) {
  TStringGrid grid(1, 4);
  for (int r = 0; r < 4; ++r) grid.SetCell(0, r, QString::number(r));
  grid.MoveRow(0, 2);
  EXPECT_EQ(grid.Cell(0, 0) + grid.Cell(0, 1) + grid.Cell(0, 2) + grid.Cell(0, 3), "1203");
  grid.MoveRow(3, 0);
  EXPECT_EQ(grid.Cell(0, 0) + grid.Cell(0, 1) + grid.Cell(0, 2) + grid.Cell(0, 3), "3120");
  grid.SwapRows(0, 3);
  EXPECT_EQ(grid.Cell(0, 0) + grid.Cell(0, 3), "03");
}

TEST(TStringGrid, BatchSendsOneResetInsteadOfCellSignals) {
  TStringGrid grid(2, 2);
  QSignalSpy cells(&grid, &TStringGrid::cellChanged);
  QSignalSpy resets(&grid, &TStringGrid::structureChanged);
  grid.BeginUpdate();
  grid.SetRowCount(1000);
  for (int r = 0; r < 1000; ++r) grid.SetCell(1, r, QStringLiteral("v"));
  grid.EndUpdate();
  EXPECT_EQ(cells.count(), 0);
  EXPECT_EQ(resets.count(), 1);
  grid.SetCell(0, 0, QStringLiteral("h"));
  EXPECT_EQ(cells.count(), 1);
}

TEST(TStringGrid, SelectionIsNormalisedAndCurrentCellClamped) {
  TStringGrid grid(4, 5);
  grid.SetSelection({3, 4, 1, 2});
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 4}));
  grid.SetCurrent(9, 9);
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.CurrentRow(), 4);
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 4, 3, 4}));
}

TEST(TStringGrid, CurrentCellAndSelectionSetTogetherAnnounceOnce) {
  TStringGrid grid(4, 5);
  QSignalSpy current(&grid, &TStringGrid::currentChanged);
  grid.SetCurrent(2, 3, {3, 4, 1, 1});
  EXPECT_EQ(current.count(), 1);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.CurrentRow(), 3);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 3, 4}));
  grid.SetRowHeight(2, -1);
  EXPECT_EQ(grid.RowHeights(), (std::vector<int>{20, 20, -1, 20, 20}));
}
