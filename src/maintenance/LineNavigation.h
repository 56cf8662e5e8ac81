// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Going from one difference of the line comparer to the next. A difference is a data row
// drawn as different (LinesDiffer with the same "Hide whitespace" setting as the drawing).
// The searches start from the row of the difference found last, so none is skipped, and
// the row shown is placed two rows below the top of the grid.
class TStringGrid;

// The first data row that differs, or -1.
int FirstDifference(const TStringGrid& grid, bool hideWhitespace);
// The first row below `fromRow` that differs, or -1.
int NextDifference(const TStringGrid& grid, int fromRow, bool hideWhitespace);
// The first row above `fromRow` (down to row 1) that differs, or -1.
int PreviousDifference(const TStringGrid& grid, int fromRow, bool hideWhitespace);
// The row made current and top when `difference` is shown: two above it, at least row 1.
int DifferenceTopRow(int difference);
