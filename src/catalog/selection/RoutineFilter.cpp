#include "catalog/selection/RoutineFilter.h"

#include "catalog/selection/GridRowFilter.h"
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
  return FilterGridRows(grid, nameCol, [&key](const QString& name) { return RoutineNameMatches(name, key); });
}
