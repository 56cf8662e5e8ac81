#include "catalog/selection/GridRowFilter.h"

#include "foundation/grid/TStringGrid.h"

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
  return FilterGridRowsBy(grid, [&](int row) { return matches(grid.Cell(nameCol, row)); });
}
