// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/TStringGrid.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TCellArena, KeepsShortAndLongTextsExactly) {
  const std::string huge(200000, 'x');  // a block of its own
  const std::string longPrefix(300, 'y');  // a length prefix of two bytes
  // 'exactly' has 7 bytes and '8 bytes!' has 8. The checks below show the first kept outside the
  // arena and the second in it, and the empty text as an empty cell.
  const char* cases[] = {"", "a", "exactly", "8 bytes!", "´n'uˇlˇl´", "a much longer text that lives in the arena"};
  TCellArena arena;
  std::vector<TCellText> cells;
  std::vector<std::string> texts(std::begin(cases), std::end(cases));
  texts.push_back(huge);
  texts.push_back(longPrefix);
  for (int round = 0; round < 2000; ++round) texts.push_back("text number " + std::to_string(round));
  // One more slot for the copy made near the end.
  cells.reserve(texts.size() + 1);
  for (const auto& text : texts) cells.push_back(arena.Make(text));
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(arena.View(cells[i]), texts[i]) << i;
  EXPECT_FALSE(cells[2].inArena());
  EXPECT_TRUE(cells[3].inArena());
  EXPECT_TRUE(cells[0].empty());
  // Copying a cell's own text into a new cell, then compacting, keeps every text.
  cells.push_back(arena.Make(arena.View(cells[5])));
  texts.push_back(texts[5]);
  // Even indexes are dropped, index 6 among them, which is the 200000-byte text, so the garbage
  // must exceed its size.
  for (size_t i = 0; i < texts.size(); i += 2) arena.Drop(cells[i]);
  EXPECT_GT(arena.GarbageBytes(), huge.size());
  std::vector<TCellText> kept;
  std::vector<std::string> keptTexts;
  for (size_t i = 1; i < texts.size(); i += 2) {
    kept.push_back(cells[i]);
    keptTexts.push_back(texts[i]);
  }
  // Compact is given only the odd-index cells still in use. Afterwards no garbage is left, and
  // each kept cell still reads its own text.
  arena.Compact(kept);
  EXPECT_EQ(arena.GarbageBytes(), 0U);
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(arena.View(kept[i]), keptTexts[i]) << i;
}

TEST(TStringGrid, RewritingCellsKeepsMemoryNearTheLiveTexts) {
  TStringGrid grid(4, 1000);
  const std::string text(40, 'v');
  // Column round % 4 is rewritten each round: 200000 writes of about 42 bytes, some 8.5 MB in all.
  // The memory bound below holds only if the overwritten texts are given back.
  for (int round = 0; round < 200; ++round)
    for (int r = 0; r < 1000; ++r) grid.SetCellUtf8(round % 4, r, text + std::to_string(round));
  // Round 199 wrote column 3 (199 % 4 = 3), and column 0 last got round 196.
  for (int r = 0; r < 1000; r += 97) EXPECT_EQ(grid.Cell(3, r), QString::fromStdString(text + "199")) << r;
  EXPECT_EQ(grid.Cell(0, 5), QString::fromStdString(text + "196"));
  // 4000 live texts of about 44 bytes; the garbage of 196 earlier rounds was given back.
  EXPECT_LT(grid.MemoryBytes(), size_t{4} * 1024 * 1024);
  // A cell's own UTF-8 is written back into it; column 1 last held round 197.
  grid.SetCellUtf8(1, 1, grid.CellUtf8(1, 1));
  EXPECT_EQ(grid.Cell(1, 1), QString::fromStdString(text + "197"));
}

TEST(TStringGrid, RowsReservedAheadAreAddedWithoutMovingCells) {
  TStringGrid grid(3, 2);
  grid.SetCell(2, 1, QStringLiteral("a text longer than a cell"));
  grid.ReserveRows(10000);
  const size_t reserved = grid.MemoryBytes();
  // At least 8 bytes for each of the 30000 reserved cells, 240000 in all.
  EXPECT_GE(reserved, size_t{10000} * 3 * 8);
  // Steps of 1000 from 2 to 9002, then 10000, all inside the reservation. The new rows read empty
  // with the default height.
  for (int rows = 2; rows <= 10000; rows += 1000) grid.SetRowCount(rows);
  grid.SetRowCount(10000);
  EXPECT_EQ(grid.MemoryBytes(), reserved);  // no cell moved to a larger store
  EXPECT_EQ(grid.RowCount(), 10000);
  EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("a text longer than a cell"));
  EXPECT_EQ(grid.Cell(2, 9999), QString());
  EXPECT_EQ(grid.RowHeight(9999), grid.DefaultRowHeight());
}

TEST(TStringGrid, GrowsAndShrinksKeepingCells) {
  TStringGrid grid(3, 3);
  grid.SetCell(1, 1, QStringLiteral("b"));
  grid.SetCell(2, 2, QStringLiteral("čšž"));
  // Growing to 5 x 4 keeps the cells that fit and leaves new ones empty. Shrinking to 2 x 2 then
  // drops column 2 and row 2.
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
  // Row 1 is removed, so the old rows 2 and 3 move up, taking row 2's hidden height along.
  grid.DeleteRow(1);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Row(1), QStringList({"02", "12", "22"}));
  EXPECT_EQ(grid.RowHeight(1), -1);  // the hidden row moved up with its cells
  grid.SetColWidth(2, -1);
  // After column 0 goes, the hidden column 2 becomes column 1, and row 0 reads the old columns 1
  // and 2.
  grid.DeleteCol(0);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.Row(0), QStringList({"10", "20"}));
  EXPECT_EQ(grid.ColWidth(1), -1);
}

TEST(TStringGrid, MoveAndSwapRows) {
  TStringGrid grid(1, 4);
  for (int r = 0; r < 4; ++r) grid.SetCell(0, r, QString::number(r));
  // MoveRow takes the row out and inserts it at the target: 0123 becomes 1203. Moving row 3 to the
  // top then gives 3120, and swapping the ends puts 0 first and 3 last.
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
  // Between BeginUpdate and EndUpdate neither the resize nor the 1000 writes emit cellChanged.
  // EndUpdate sends one structureChanged, and later writes signal per cell again.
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
  // Corners given bottom-right first come back as {left, top, right, bottom}, with the smaller
  // column and row first.
  grid.SetSelection({3, 4, 1, 2});
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 4}));
  // 9, 9 lies outside the 4 x 5 grid and clamps to the last column 3 and row 4. The selection
  // collapses onto that cell.
  grid.SetCurrent(9, 9);
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.CurrentRow(), 4);
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 4, 3, 4}));
}

TEST(TStringGrid, CurrentCellAndSelectionSetTogetherAnnounceOnce) {
  TStringGrid grid(4, 5);
  QSignalSpy current(&grid, &TStringGrid::currentChanged);
  // Setting the cell and the rectangle in one call emits currentChanged once, and the rectangle is
  // normalised as with SetSelection.
  grid.SetCurrent(2, 3, {3, 4, 1, 1});
  EXPECT_EQ(current.count(), 1);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.CurrentRow(), 3);
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 3, 4}));
  grid.SetRowHeight(2, -1);
  // Rows default to height 20; a hidden row reads -1.
  EXPECT_EQ(grid.RowHeights(), (std::vector<int>{20, 20, -1, 20, 20}));
}
