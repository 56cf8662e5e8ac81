// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/QuickSearch.h"

#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"

#include <QRegularExpression>

bool ReadsAsNumber(const QString& text) {
  // Matches "12", "-3.5", ",5" and "7.", but not "1,000.5" (two separators) or "1e3".
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
  return number.match(text.trimmed()).hasMatch();
}

namespace {
bool typedAsPattern(const QString& text) {
  // For example, "%ab" and "ab%" are used as the pattern exactly as typed.
  return text.startsWith(QLatin1Char('%')) || text.endsWith(QLatin1Char('%'));
}
}  // namespace

TQuickSearchBoxes QuickSearchBoxes(const QString& text) {
  TQuickSearchBoxes boxes;
  boxes.numbersVisible = ReadsAsNumber(text);
  // The "%az%" box only shows for a text that is not a number. A number therefore always has the
  // box hidden.
  boxes.containsVisible = !boxes.numbersVisible && !text.isEmpty() && !typedAsPattern(text);
  return boxes;
}

QString QuickSearchFilter(TDb& db, bool isView, const TColumnList& columns, const QString& text, bool containsChecked,
                          bool numbersChecked) {
  if (text.isEmpty()) return QString();
  const TQuickSearchBoxes boxes = QuickSearchBoxes(text);
  const bool isNumber = boxes.numbersVisible;
  // On an MS SQL view the comparison is "=", and the text is compared as typed: no backslash
  // doubling and no added "%".
  const bool useLike = !(isView && db.isMsSql());
  QString pattern = text;
  if (useLike) {
    // MySQL and PostgreSQL read a backslash in a like pattern as its escape character.
    if (db.isMySql() || db.isPostgres()) pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // The pattern is wrapped when "%az%" is checked, or when the box is hidden. So a number such
    // as "12" becomes "%12%" for the text columns.
    if (!typedAsPattern(text) && (containsChecked || !boxes.containsVisible)) pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
  }
  // PostgreSQL compares text with text only, and its LIKE heeds letter case (MySQL's does not).
  const bool postgres = db.isPostgres();
  const QString comparison = !useLike ? QStringLiteral(" = ") : postgres ? QStringLiteral(" ilike ") : QStringLiteral(" like ");
  const QString value = db.Value(pattern);
  QString number = text.trimmed();
  // The number is placed in the condition unquoted, with "," changed to "." ("3,5" becomes "3.5").
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  QString filter;
  for (const auto& column : columns) {
    if (column->isNumeric()) {
      // A numeric column only takes part when the text reads as a number; for any other text it is
      // left out.
      if (isNumber) filter = ISqlRunner::ImplodeOr(filter, db.fCol(column->name) + QStringLiteral(" = ") + number);
    } else if (!(isNumber && numbersChecked)) {
      const QString operand = postgres ? QStringLiteral("CAST(") + db.fCol(column->name) + QStringLiteral(" AS text)") : db.fCol(column->name);
      filter = ISqlRunner::ImplodeOr(filter, operand + comparison + value);
    }
  }
  // This also removes line breaks that were inside the quoted search value.
  filter.remove(QLatin1Char('\r'));
  filter.remove(QLatin1Char('\n'));
  return filter;
}
