// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/LineNavigation.h"

#include "foundation/grid/TStringGrid.h"
#include "maintenance/LineCompare.h"

#include <algorithm>

int FirstDifference(const TStringGrid& grid, bool hideWhitespace) { return NextDifference(grid, 0, hideWhitespace); }

int NextDifference(const TStringGrid& grid, int fromRow, bool hideWhitespace) {
  // Row 0 is the header, so the search starts at row 1 at the earliest. FirstDifference passes 0,
  // which gives row 1.
  for (int row = std::max(fromRow + 1, 1); row < grid.RowCount(); ++row)
    if (LinesDiffer(grid, row, hideWhitespace)) return row;
  return -1;
}

int PreviousDifference(const TStringGrid& grid, int fromRow, bool hideWhitespace) {
  // A fromRow past the end starts the search at the last row.
  for (int row = std::min(fromRow - 1, grid.RowCount() - 1); row >= 1; --row)
    if (LinesDiffer(grid, row, hideWhitespace)) return row;
  return -1;
}

// For example, a difference in row 5 gives top row 3; one in row 2 gives row 1.
int DifferenceTopRow(int difference) { return std::max(difference - 2, 1); }
