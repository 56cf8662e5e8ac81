// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FilterStatement.h"

#include "catalog/TDb.h"
#include "catalog/dialect/Paging.h"
#include "data/DataPaging.h"

#include <QRegularExpression>

namespace {
// A line break (with any blanks) before ORDER BY becomes one blank, outside literals.
QString joinOrderBy(QString text) {
  // Group 1 starts at ORDER, so the part to replace runs from the match start to the group start:
  // the break and the blanks around it.
  static const QRegularExpression brokenOrderBy(QStringLiteral("\\s*[\\r\\n]\\s*(ORDER\\s+BY\\s)"),
                                                QRegularExpression::CaseInsensitiveOption);
  qsizetype from = 0;
  for (;;) {
    const QRegularExpressionMatch m = brokenOrderBy.match(text, from);
    if (!m.hasMatch()) return text;
    if (OutsideLiteral(text, m.capturedStart())) {
      // "x=1\r\n  ORDER BY a" becomes "x=1 ORDER BY a".
      text.replace(m.capturedStart(), m.capturedStart(1) - m.capturedStart(), QStringLiteral(" "));
      // The search resumes just after the inserted blank, since the text has become shorter.
      from = m.capturedStart() + 1;
    } else {
      // A match inside a literal is left as it is, and the search continues after it.
      from = m.capturedEnd();
    }
  }
}
}  // namespace

QString FilterExecuteSql(TDb& db, const QString& TableName, const QString& filterText) {
  QString statement = QStringLiteral("SELECT * FROM ") + db.fTable(TableName);
  QString filter = filterText.trimmed();
  if (!filter.isEmpty()) {
    static const QRegularExpression leadingWhere(QStringLiteral("^WHERE\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leadingOrderBy(QStringLiteral("^ORDER\\s+BY\\s"), QRegularExpression::CaseInsensitiveOption);
    filter.remove(leadingWhere);
    // A filter that is only an ordering still needs a condition after WHERE: "ORDER BY a" gives
    // "SELECT * FROM t WHERE 1=1 ORDER BY a".
    if (leadingOrderBy.match(filter).hasMatch()) filter = QStringLiteral("1=1 ") + filter;
    statement += QStringLiteral(" WHERE ") + filter;
  }
  // Joining the break runs before the ";" loop and the ORDER BY test, so both see the final
  // one-line form.
  statement = joinOrderBy(statement.trimmed());
  while (statement.endsWith(QLatin1Char(';'))) statement = statement.left(statement.size() - 1).trimmed();
  // The default ordering is added only when no ORDER BY is found outside a literal.
  if (!HasOrderBy(statement)) statement += SqlOrderBy(db, TableName);
  return statement;
}

TSearchKey FilterSearchKey(const QString& filterText, const QString& searchText, bool containsVisibleAndChecked) {
  // The test is case-sensitive; an empty search text, or one absent from the filter, gives an
  // empty key and value.
  if (searchText.isEmpty() || !filterText.contains(searchText)) return {};
  return {QStringLiteral("*"), containsVisibleAndChecked ? QLatin1Char('%') + searchText + QLatin1Char('%') : searchText};
}

QString FilterHint(const QString& TableName, const QString& language) {
  return QStringLiteral("Search %1 with a WHERE clause or in %2...").arg(TableName, language);
}
