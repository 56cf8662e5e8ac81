#include "catalog/selection/GridRowFilter.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"

int FilterGridRows(TStringGrid& grid, int nameCol, const std::function<bool(const QString& name)>& matches) {
  int shown = 0;
  grid.BeginUpdate();
  for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
    const bool match = matches(grid.Cell(nameCol, r));
    grid.SetRowHeight(r, match ? grid.DefaultRowHeight() : -1);
    if (match) ++shown;
  }
  grid.EndUpdate();
  return shown;
}

bool TableNameMatches(const TDb& db, const QString& name, const QString& text) {
  if (text.isEmpty()) return true;
  const QString upperName = name.toUpper();
  const QString upperText = text.toUpper();
  return upperName.contains(upperText) || upperText == db.fTable(upperName);
}
