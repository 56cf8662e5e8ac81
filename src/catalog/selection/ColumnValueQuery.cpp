// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ColumnValueQuery.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"

#include <QStringList>

// `match.table` is dereferenced and must point to a table. `op` is inserted verbatim between the
// quoted column and the value literal. For example, op "=" and value "x" give "… WHERE <col> =
// <'x'>".
QString ColumnValueQuery(const TDb& db, const std::vector<TColumnMatch>& matches, const QString& value, const QString& op) {
  QStringList parts;
  for (const TColumnMatch& match : matches) {
    const TTable& table = *match.table;
    parts << QStringLiteral("select ") + db.fValue(table.Name) + QStringLiteral(" AS TABLE_NAME, count(*) AS RECORDS, ") +
                 db.fValue(table.Description) + QStringLiteral(" as TABLE_COMMENT from ") + db.fTable(table.Name) +
                 QStringLiteral(" WHERE ") + db.fCol(match.column) + QLatin1Char(' ') + op + QLatin1Char(' ') +
                 db.fValue(value);
  }
  return parts.join(QStringLiteral("\r\n union all \r\n"));
}
