// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dialect/Paging.h"

#include "catalog/TDb.h"
#include "catalog/dialect/DataSort.h"

QString SqlOrderBy(TDb& db, const QString& TableName) {
  const TTable* table = db.GetTableByName(TableName);
  // A saved ordering wins over the data-sort setting and is returned as stored, after one leading
  // space.
  if (table != nullptr && !table->FdefaultOrderBy.isEmpty()) return QLatin1Char(' ') + table->FdefaultOrderBy;
  if (DataSort() == TDataSort::WithoutSorting) return QString();
  const TColumnList* columns = db.GetColumns(TableName);
  if (columns == nullptr) return QString();
  // Every key column gets the same direction; for example, key (a, b) descending gives " ORDER BY
  // a DESC , b DESC ", with names quoted by fCol.
  const QString direction = DataSort() == TDataSort::PrimaryKeyDescending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC ");
  QString orderBy;
  for (const auto& column : *columns) {
    if (!column->isPrimary()) continue;
    orderBy += (orderBy.isEmpty() ? QStringLiteral(" ORDER BY ") : QStringLiteral(", ")) + db.fCol(column->name) + direction;
  }
  return orderBy;
}

QString SqlLimit(TDb& db, const QString& sql, const QString& TableName, int Rows, qint64 Start) {
  // PostgreSQL takes the row count first; MySQL, SQLite and Firebird take the offset first. For
  // example, Rows 1000 and Start 2000 give " LIMIT 2000, 1000" there.
  if (db.isPostgres()) return sql + QStringLiteral(" LIMIT ") + QString::number(Rows) + QStringLiteral(" OFFSET ") + QString::number(Start);
  if (!db.isMsSql()) return sql + QStringLiteral(" LIMIT ") + QString::number(Start) + QStringLiteral(", ") + QString::number(Rows);
  // MS SQL allows OFFSET … FETCH only after an ORDER BY, so this form is used only when the table
  // has an ordering.
  if (!SqlOrderBy(db, TableName).isEmpty())
    return sql + QStringLiteral(" OFFSET ") + QString::number(Start) + QStringLiteral(" ROWS FETCH NEXT ") + QString::number(Rows) +
           QStringLiteral(" ROWS ONLY");
  // The first six characters are dropped, which assumes `sql` begins with the word SELECT.
  const QString rest = sql.mid(6);  // without the word SELECT
  if (Start == 0) return QStringLiteral("select top ") + QString::number(Rows) + QLatin1Char(' ') + rest;
  // A later page takes the first Rows + Start rows and removes the first Start. For example, Rows
  // 1000 and Start 2000 give top 3000 except top 2000. EXCEPT also collapses repeated rows.
  return QStringLiteral("select top ") + QString::number(Rows + Start) + QLatin1Char(' ') + rest + QStringLiteral(" except select top ") +
         QString::number(Start) + QLatin1Char(' ') + rest;
}
