// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/GridRowFilter.h"

#include "foundation/grid/TStringGrid.h"

// `passes` is called once per data row, from FixedRows up to RowCount − 1, inside one
// BeginUpdate/EndUpdate pair. A hidden row gets height −1; a shown row gets the default height
// back.
int FilterGridRowsBy(TStringGrid& grid, const std::function<bool(int row)>& passes) {
  int shown = 0;
  grid.BeginUpdate();
  for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
    const bool pass = passes(r);
    grid.SetRowHeight(r, pass ? grid.DefaultRowHeight() : -1);
    if (pass) ++shown;
  }
  grid.EndUpdate();
  return shown;
}

int FilterGridRows(TStringGrid& grid, int nameCol, const std::function<bool(const QString& name)>& matches) {
  // Reads the cell of `nameCol` in each tested row; the lambda holds `grid` and `matches` by
  // reference only for the duration of the call.
  return FilterGridRowsBy(grid, [&](int row) { return matches(grid.Cell(nameCol, row)); });
}

int FilterRowsByText(TStringGrid& grid, const QList<int>& cols, const QString& text) {
  // The search text is upper-cased once; each cell is upper-cased per test. Matching is therefore
  // a case-insensitive substring test: "ord" shows "Orders".
  const QString upper = text.toUpper();
  const int shown = FilterGridRowsBy(grid, [&](int row) {
    if (upper.isEmpty()) return true;
    for (const int col : cols)
      if (grid.Cell(col, row).toUpper().contains(upper)) return true;
    return false;
  });
  // Keeps the current column. When no row shows, the current cell stays where it was.
  SelectFirstShownRow(grid, grid.Col());
  return shown;
}

// Scans from the first data row downward and stops at the first visible one.
int SelectFirstShownRow(TStringGrid& grid, int col) {
  for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
    if (grid.RowVisible(r)) {
      grid.SetCurrent(col, r);
      return r;
    }
  }
  return -1;
}
