// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// A grid with one header row and one marker column, filled "c<col>r<row>".
void Fill(TStringGrid& grid) {
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
}

// Rebuilds the grid's font, the application font with the grid's family if set and its point size,
// so expected widths match the measured text.
int TextWidth(const TStringGrid& grid, const QString& text) {
  QFont font = QGuiApplication::font();
  if (!grid.FontName().isEmpty()) font.setFamily(grid.FontName());
  font.setPointSize(grid.FontSize());
  return QFontMetrics(font).horizontalAdvance(text);
}

// A grid to fit: a fixed marker column 20 px wide and `cols` data columns 10 px wide.
void MakeFitGrid(TStringGrid& grid, int cols, int rows, int clientWidth) {
  // Column 0 is the fixed marker column, so the data columns are 1 to cols.
  grid.SetSize(cols + 1, rows);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetDefaultColWidth(10);
  grid.SetColWidth(0, 20);
  grid.SetClientWidth(clientWidth);
  grid.SetFont(QStringLiteral("DejaVu Sans"), 9);
}

}  // namespace

// With keepOne, deleting the only data row clears its cells instead of removing it, so the row
// count stays; the header row is untouched.
TEST(PoleOdstranRiadok, KeepOneEmptiesTheOnlyDataRowAndKeepsTheCount) {
  TStringGrid grid(3, 2);
  grid.SetFixedRows(1);
  Fill(grid);
  PoleOdstranRiadok(grid, 1, true);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(1), QStringList({"", "", ""}));
  EXPECT_EQ(grid.Row(0), QStringList({"c0r0", "c1r0", "c2r0"}));
}

TEST(PoleOdstranRiadok, WithoutTheFlagRemovesTheOnlyDataRow) {
  TStringGrid grid(3, 2);
  grid.SetFixedRows(1);
  Fill(grid);
  PoleOdstranRiadok(grid, 1, false);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Row(0), QStringList({"c0r0", "c1r0", "c2r0"}));
}

TEST(PoleOdstranRiadok, MovesTheRowsBelowUp) {
  TStringGrid grid(2, 5);
  grid.SetFixedRows(1);
  Fill(grid);
  // Deleting row 2 of five shifts rows 3 and 4 up by one.
  PoleOdstranRiadok(grid, 2, true);  // the flag only matters for the last data row
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(0, 1), "c0r1");
  EXPECT_EQ(grid.Cell(0, 2), "c0r3");
  EXPECT_EQ(grid.Cell(1, 3), "c1r4");
}

// A one-row grid has no header above its row, so either flag empties row 0 and keeps one row.
TEST(PoleOdstranRiadok, AOneRowGridIsEmptied) {
  for (const bool keepOne : {false, true}) {
    TStringGrid grid(2, 1);
    Fill(grid);
    PoleOdstranRiadok(grid, 0, keepOne);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Row(0), QStringList({"", ""}));
  }
}

// The blank row 1 is removed despite keepOne, since three filled data rows remain after it.
TEST(PoleOdstranRiadok, DropsTheBlankStarterRowOfAFilledGrid) {
  TStringGrid grid(2, 2);
  grid.SetFixedRows(1);
  grid.SetRowCells(0, {"id", "name"});
  for (int i = 1; i <= 3; ++i) {  // filled after the blank row 1
    grid.SetRowCount(grid.RowCount() + 1);
    grid.SetRowCells(grid.RowCount() - 1, {QString::number(i), QStringLiteral("n%1").arg(i)});
  }
  PoleOdstranRiadok(grid, 1, true);
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Row(1), QStringList({"1", "n1"}));
  EXPECT_EQ(grid.Row(3), QStringList({"3", "n3"}));
}

// Row 3 of a three-row grid and row -1 are out of range and ignored.
TEST(PoleOdstranRiadok, ARowOutsideTheGridChangesNothing) {
  TStringGrid grid(2, 3);
  Fill(grid);
  PoleOdstranRiadok(grid, 3, false);
  PoleOdstranRiadok(grid, -1, true);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(1, 2), "c1r2");
}

// Columns shift left with their widths: the 77 set on column 3 ends on column 2; an out-of-range
// column is ignored.
TEST(PoleOdstranStlpec, MovesTheColumnsRightOfItLeft) {
  TStringGrid grid(4, 2);
  Fill(grid);
  grid.SetColWidth(3, 77);
  PoleOdstranStlpec(grid, 1);
  ASSERT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.Row(0), QStringList({"c0r0", "c2r0", "c3r0"}));
  EXPECT_EQ(grid.Row(1), QStringList({"c0r1", "c2r1", "c3r1"}));
  EXPECT_EQ(grid.ColWidth(2), 77);
  PoleOdstranStlpec(grid, 5);
  EXPECT_EQ(grid.ColCount(), 3);
}

// PoleAsString writes exactly four tab-separated cells per row, padding with empty cells or
// dropping extra columns, and joins rows with CR LF without a final line end; an empty grid gives
// "".
TEST(PoleAsString, AlwaysFourColumnsAndCrLf) {
  TStringGrid narrow(2, 2);
  Fill(narrow);
  EXPECT_EQ(PoleAsString(narrow), "c0r0\tc1r0\t\t\r\nc0r1\tc1r1\t\t");
  TStringGrid wide(6, 2);
  Fill(wide);
  EXPECT_EQ(PoleAsString(wide), "c0r0\tc1r0\tc2r0\tc3r0\r\nc0r1\tc1r1\tc2r1\tc3r1");
  TStringGrid empty;
  EXPECT_EQ(PoleAsString(empty), "");
}

// PoleShownText keeps only the first line and groups a non-negative integer of four or more digits
// by thousands with spaces; negatives and decimals stay as written.
TEST(PoleWidthSizes, MeasuresTheFirstLineAndGroupsLargeIntegers) {
  EXPECT_EQ(PoleShownText("abc\ndef"), "abc");
  EXPECT_EQ(PoleShownText("999"), "999");
  EXPECT_EQ(PoleShownText("1000"), "1 000");
  EXPECT_EQ(PoleShownText("1234567"), "1 234 567");
  EXPECT_EQ(PoleShownText("-5000"), "-5000");
  EXPECT_EQ(PoleShownText("12.5"), "12.5");
}

// Each data column grows to its widest cell's shown text plus 15 pixels, so the number counts as
// "1 234 567".
TEST(PoleWidthSizes, GrowsToTheTextPlusFifteen) {
  TStringGrid grid;
  MakeFitGrid(grid, 2, 3, 1000);
  grid.SetCell(1, 0, QStringLiteral("Name"));
  grid.SetCell(1, 2, QStringLiteral("Bratislava"));
  grid.SetCell(2, 1, QStringLiteral("1234567"));
  PoleWidthSizes(grid);
  EXPECT_EQ(grid.ColWidth(1), TextWidth(grid, "Bratislava") + 15);
  EXPECT_EQ(grid.ColWidth(2), TextWidth(grid, "1 234 567") + 15);
}

// Columns already wider than their text keep their width.
TEST(PoleWidthSizes, OnlyGrows) {
  TStringGrid grid;
  MakeFitGrid(grid, 2, 2, 1000);
  grid.SetColWidth(1, 300);
  grid.SetColWidth(2, 100);
  grid.SetCell(1, 1, QStringLiteral("a"));
  grid.SetCell(2, 1, QStringLiteral("b"));
  PoleWidthSizes(grid);
  EXPECT_EQ(grid.ColWidth(1), 300);
  EXPECT_EQ(grid.ColWidth(2), 100);
}

TEST(PoleWidthSizes, FirstPassStopsAt150) {
  // Room for the column: 200 - 40 - (20 + 1) = 139, less than it already has after the
  // first pass, so the second pass leaves it.
  TStringGrid grid;
  MakeFitGrid(grid, 1, 2, 200);
  // 60 W's measure over 300 px, yet the first pass caps the column at 150.
  const QString longText(60, QLatin1Char('W'));
  ASSERT_GT(TextWidth(grid, longText), 300);
  grid.SetCell(1, 1, longText);
  PoleWidthSizes(grid);
  EXPECT_EQ(grid.ColWidth(1), 150);
}

TEST(PoleWidthSizes, SecondPassGrowsUpToTheRoomLeft) {
  const QString wide(30, QLatin1Char('W'));
  const QString wider(200, QLatin1Char('W'));
  {
    TStringGrid grid;
    // With room to spare, the column takes its full text width plus 15.
    MakeFitGrid(grid, 1, 2, 2000);
    grid.SetCell(1, 1, wide);
    PoleWidthSizes(grid);
    EXPECT_EQ(grid.ColWidth(1), TextWidth(grid, wide) + 15);
  }
  {
    TStringGrid grid;
    MakeFitGrid(grid, 2, 2, 1000);
    grid.SetColWidth(2, 100);
    grid.SetCell(1, 1, wider);
    PoleWidthSizes(grid);
    // 1000 - 40 - (20 + 1) - (100 + 1)
    EXPECT_EQ(grid.ColWidth(1), 838);
    EXPECT_EQ(grid.ColWidth(2), 100);
  }
  {
    // A hidden column takes no room; the grid line width counts.
    TStringGrid grid;
    MakeFitGrid(grid, 2, 2, 1000);
    grid.SetGridLineWidth(2);
    grid.SetColWidth(2, -1);
    grid.SetCell(1, 1, wider);
    PoleWidthSizes(grid);
    // Room left is 1000 - 40 - (20 + 2) = 938; the hidden column adds nothing, not even a grid
    // line.
    EXPECT_EQ(grid.ColWidth(1), 1000 - 40 - 22);
  }
}

// Fixed column 0 keeps 20, zero-width column 1 and hidden column 2 keep theirs, and only column 3
// is sized.
TEST(PoleWidthSizes, IgnoresHiddenAndFixedColumns) {
  TStringGrid grid;
  MakeFitGrid(grid, 3, 2, 1000);
  grid.SetColWidth(1, 0);
  grid.SetColWidth(2, -1);
  for (int c = 0; c < 4; ++c) grid.SetCell(c, 1, QStringLiteral("a rather long text"));
  PoleWidthSizes(grid);
  EXPECT_EQ(grid.ColWidth(0), 20);
  EXPECT_EQ(grid.ColWidth(1), 0);
  EXPECT_EQ(grid.ColWidth(2), -1);
  EXPECT_EQ(grid.ColWidth(3), TextWidth(grid, "a rather long text") + 15);
}

// Only the header row and data rows 1 to 50 are measured; row 51 is skipped, so column 3 gets the
// 15-pixel margin alone.
TEST(PoleWidthSizes, LooksAtTheHeaderAndAtMost50Rows) {
  const QString text = QStringLiteral("long enough text");
  TStringGrid grid;
  MakeFitGrid(grid, 3, 100, 2000);
  grid.SetCell(1, 0, text);   // the header row
  grid.SetCell(2, 50, text);  // the 50th data row
  grid.SetCell(3, 51, text);  // beyond
  PoleWidthSizes(grid);
  EXPECT_EQ(grid.ColWidth(1), TextWidth(grid, text) + 15);
  EXPECT_EQ(grid.ColWidth(2), TextWidth(grid, text) + 15);
  EXPECT_EQ(grid.ColWidth(3), 15);  // its cells looked at are empty: the margin alone
}
