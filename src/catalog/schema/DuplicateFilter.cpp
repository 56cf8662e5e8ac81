// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/DuplicateFilter.h"

#include "catalog/TDb.h"
#include "catalog/TIndex.h"

#include <QStringList>

QString SqlDuplicateFilter(TDb& db, const QString& table, const QString& column) {
  // Only the first index flagged as primary is used; a table with none, or one the catalog does
  // not know, yields the error text instead of SQL.
  const TIndex* primary = nullptr;
  if (const TIndexList* indexes = db.GetIndexes(table)) {
    for (const auto& index : *indexes)
      if (index->is_primaryKey) {
        primary = index.get();
        break;
      }
  }
  const QStringList keys = primary ? primary->getColumns() : QStringList();
  if (keys.isEmpty()) return QStringLiteral("ERROR - I need primary key!");
  // The alias of the table's second copy in the subquery is the table name with '2' appended,
  // quoted like a table.
  const QString a = db.fTable(table + QLatin1Char('2'));
  const QString q = db.fTable(table);
  const QString c = db.fCol(column);
  QStringList lines;
  // For table t, key id and column name this builds: exists (select name from t AS t2 where
  // t2.name = t.name, then and not ( t2.id = t.id )) ORDER BY name, quoted per dialect. The not
  // (...) excludes the row itself, so a value counts only when another row holds it. A composite
  // key joins its columns with and.
  lines << QStringLiteral("exists (select ") + c + QStringLiteral(" from ") + q + QStringLiteral(" AS ") + a + QStringLiteral(" where ") + a +
               QLatin1Char('.') + c + QStringLiteral(" = ") + q + QLatin1Char('.') + c;
  lines << QStringLiteral(" and not (");
  for (int i = 0; i < keys.size(); ++i) {
    const QString k = db.fCol(keys[i]);
    lines << (i == 0 ? QStringLiteral("   ") : QStringLiteral("   and ")) + a + QLatin1Char('.') + k + QStringLiteral(" = ") + q +
                 QLatin1Char('.') + k;
  }
  lines << QStringLiteral(")) ORDER BY ") + c;
  return lines.join(QStringLiteral("\r\n"));
}
