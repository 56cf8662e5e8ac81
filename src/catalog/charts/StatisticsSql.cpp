// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/charts/StatisticsSql.h"

#include "catalog/TDb.h"

QString StatisticsNewestSql(const TDb& db, const TColumn& column, const QString& table, TAfterType period) {
  // For a column named created, this builds "SELECT " + getSqlDateToAfterType("max(" + quoted
  // created + ")", period) + " as C FROM " + quoted table. The caller reads the value by position,
  // not by the alias C.
  return QStringLiteral("SELECT ") +
         db.getSqlDateToAfterType(QStringLiteral("max(") + db.fCol(column.name) + QLatin1Char(')'), period) +
         QStringLiteral(" as C FROM ") + db.fTable(table);
}
