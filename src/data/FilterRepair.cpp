// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FilterRepair.h"

#include "catalog/TDb.h"
#include "catalog/dialect/Paging.h"
#include "data/DataPaging.h"

#include <QRegularExpression>

QString FilterEditorText(const QString& filterText) {
  // Anchored at the start and needing at least one blank: "where  a=1" becomes "a=1", while
  // "WHEREa=1" stays as it is.
  static const QRegularExpression leadingWhere(QStringLiteral("^WHERE\\s+"), QRegularExpression::CaseInsensitiveOption);
  QString filter = filterText.trimmed();
  filter.remove(leadingWhere);
  return filter.trimmed();
}

QString RepairedFilterText(const QString& oldFilter, const QString& condition) {
  return QStringLiteral("/* ") + QString(oldFilter).replace(QLatin1String("*/"), QLatin1String("* /")) + QStringLiteral(" */ ") +
         QStringLiteral("\r\n") + condition;
}

QString RepairedFilterSql(TDb& db, const QString& TableName, const QString& condition) {
  QString statement = QStringLiteral("SELECT * FROM ") + db.fTable(TableName) + QStringLiteral(" WHERE ") + condition;
  // A condition with its own ORDER BY keeps it; otherwise the table's default ordering is
  // appended. The " WHERE " before the condition supplies the blank that HasOrderBy needs.
  if (!HasOrderBy(statement)) statement += SqlOrderBy(db, TableName);
  return statement;
}
