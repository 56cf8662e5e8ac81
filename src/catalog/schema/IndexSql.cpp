// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/IndexSql.h"

#include "catalog/TDb.h"
#include "catalog/dialect/KeyDdl.h"

// Random 7 gives index_7; the name is not quoted here.
QString NewIndexName(int random) { return QStringLiteral("index_") + QString::number(random); }

QString SqlAddIndexFor(const TDb& db, const QString& table, const QStringList& columns, bool unique, bool primary, int random) {
  QStringList quoted;
  // Each column is quoted before the list is joined; GetSqlAddIndex builds the dialect's statement
  // from the joined list.
  for (const QString& column : columns) quoted << db.fCol(column);
  return GetSqlAddIndex(db, NewIndexName(random), table, quoted.join(QStringLiteral(", ")), unique, primary);
}

