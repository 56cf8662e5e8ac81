// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/charts/StatisticsChoices.h"

#include "catalog/TDb.h"

// Keeps the columns whose isDate() holds, in list order; a list with no such column gives an empty
// list.
QStringList StatisticsXColumns(const TColumnList& columns) {
  QStringList names;
  for (const auto& column : columns)
    if (column->isDate()) names << column->name;
  return names;
}

QStringList StatisticsYChoices(const TDb& db, const TColumnList& columns) {
  // COUNT(*) always comes first, so the Y choices are never empty, even for a table without
  // integer columns.
  QStringList choices{QStringLiteral("COUNT(*)")};
  for (const auto& column : columns)
    if (column->isInteger()) choices << QStringLiteral("SUM(") + db.fCol(column->name) + QLatin1Char(')');
  return choices;
}

QStringList StatisticsPeriods(const TColumn* column) {
  if (column == nullptr) return {};
  // Only date-time columns get the three finer periods. They are appended after "after days", so
  // the coarser periods keep their positions whatever the column type.
  QStringList periods{QStringLiteral("after years"), QStringLiteral("after months"), QStringLiteral("after days")};
  if (column->isDateTime()) periods << QStringLiteral("after hours") << QStringLiteral("after minutes") << QStringLiteral("after seconds");
  return periods;
}

const TColumn* StatisticsColumn(const TColumnList& columns, const QString& name) {
  // A linear scan where the first name matching case-insensitively wins; both Name and NAME would
  // match a wanted "name".
  for (const auto& column : columns)
    if (column->name.compare(name, Qt::CaseInsensitive) == 0) return column.get();
  return nullptr;
}
