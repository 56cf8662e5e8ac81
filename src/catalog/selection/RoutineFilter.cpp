#include "catalog/selection/RoutineFilter.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/text/StrUtils.h"

QString RoutineSearchKey(const QString& text) {
  const QString upper = text.toUpper();
  if (!upper.startsWith(QLatin1Char('['))) return upper;
  return StrMedzi(QStringLiteral("["), QStringLiteral("]"), upper);
}

bool RoutineNameMatches(const QString& name, const QString& key) {
  return key.isEmpty() || name.toUpper().contains(key);
}

int FilterRoutineRows(TStringGrid& grid, int nameCol, const QString& text) {
  const QString key = RoutineSearchKey(text);
  int shown = 0;
  grid.BeginUpdate();
  for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
    const bool match = RoutineNameMatches(grid.Cell(nameCol, r), key);
    grid.SetRowHeight(r, match ? grid.DefaultRowHeight() : -1);
    if (match) ++shown;
  }
  grid.EndUpdate();
  return shown;
}
