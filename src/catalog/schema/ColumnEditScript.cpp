// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/ColumnEditScript.h"

#include "catalog/TColumn.h"
#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/dialect/DependentFks.h"

namespace {
// CR LF line end placed between the script's marker comments, statements and GO lines.
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

QString ColumnEditScript(TDb& db, const TColumn& column, const QString& newName, const QString& newType, bool nullable,
                         const QString& defaultCombo) {
  // SQLite changes a column's name only (its type and the rest need the table rebuilt) and
  // rewrites the keys that name it by itself.
  if (db.isSqLite()) return GetSqlAlterColumn(db, column, newName, newType, column.extra, nullable, defaultCombo);
  QString script;
  // Keys of other tables that reference the column are dropped before the alter and made again
  // after it for the new type; each group is labelled by its marker comment.
  const QString dropInto = ColumnDropAllDependiesFk(db, column);
  if (!dropInto.isEmpty()) script += QStringLiteral(" /*FKinto*/") + kCrLf + dropInto;
  const QString dropFrom = ColumnDropAllDependiesFkFrom(db, column);
  if (!dropFrom.isEmpty()) script += QStringLiteral(" /*FKfrom*/") + kCrLf + dropFrom;
  // An auto_increment extra, in any letter case, is left out of the alter, and any other extra
  // text is passed on unchanged; the SQLite branch above passes the extra as it is.
  const QString extra = column.extra.compare(QLatin1String("auto_increment"), Qt::CaseInsensitive) == 0 ? QString() : column.extra;
  script += GetSqlAlterColumn(db, column, newName, newType, extra, nullable, defaultCombo);
  // Both key groups are remade with the new name, type, nullability and default, each group in its
  // own batch after a GO line.
  const QString makeInto = ColumnChangeTypeAllDependiesFk(db, column, newName, nullable, defaultCombo, newType);
  if (!makeInto.isEmpty()) script += kCrLf + QStringLiteral("GO") + kCrLf + kCrLf + QStringLiteral("/*FKinto*/") + kCrLf + makeInto;
  const QString makeFrom = ColumnChangeTypeAllDependiesFkFrom(db, column, newName, nullable, defaultCombo, newType);
  if (!makeFrom.isEmpty()) script += kCrLf + QStringLiteral("GO") + kCrLf + kCrLf + QStringLiteral("/*FKfrom*/") + kCrLf + makeFrom;
  return script;
}
