// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/AggregateSql.h"

#include "catalog/TDb.h"
#include "data/QueryPieces.h"
#include "foundation/sql/ReadOnlyQuery.h"

#include <QRegularExpression>

std::optional<QString> AggregateSql(const TDb* db, const QString& statement, const QString& selectList) {
  if (db == nullptr || db->isIB()) return std::nullopt;
  // One query, read by the check that guards statements from outside: only such a text
  // is a table of rows that can be wrapped.
  if (!ReadOnlyRefusal(statement, db->Engine()).isEmpty()) return std::nullopt;
  QString inner = statement.trimmed();
  while (inner.endsWith(QLatin1Char(';'))) inner = inner.chopped(1).trimmed();
  if (db->isMsSql()) {
    static const QRegularExpression with(QStringLiteral("^WITH\\b"), QRegularExpression::CaseInsensitiveOption);
    if (with.match(inner).hasMatch()) return std::nullopt;
    inner = QueryWithoutOrderBy(inner).trimmed();
  }
  // The line breaks keep a closing line comment of the statement off the parenthesis.
  return QStringLiteral("SELECT ") + selectList + QStringLiteral(" FROM (\n") + inner + QStringLiteral("\n) ") +
         db->fTable(QStringLiteral("kestrel_rows"));
}
