// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/EditValue.h"

#include "catalog/TColumn.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/text/Dates.h"

#include <QStringList>
#include <stdexcept>

namespace {
const QStringList kGenitive = {
    QStringLiteral("januára"), QStringLiteral("februára"), QStringLiteral("marca"), QStringLiteral("apríla"),
    QStringLiteral("mája"), QStringLiteral("júna"), QStringLiteral("júla"), QStringLiteral("augusta"),
    QStringLiteral("septembra"), QStringLiteral("októbra"), QStringLiteral("novembra"), QStringLiteral("decembra")};
const QStringList kNominative = {
    QStringLiteral("január"), QStringLiteral("február"), QStringLiteral("marec"), QStringLiteral("apríl"),
    QStringLiteral("máj"), QStringLiteral("jún"), QStringLiteral("júl"), QStringLiteral("august"),
    QStringLiteral("september"), QStringLiteral("október"), QStringLiteral("november"), QStringLiteral("december")};

// Each occurrence of names[i] becomes "." + (i + 1) + "."; "5. januára 2024" becomes "5. .1.
// 2024".
void ReplaceMonths(QString& text, const QStringList& names) {
  for (int i = 0; i < names.size(); ++i)
    text.replace(names[i], QLatin1Char('.') + QString::number(i + 1) + QLatin1Char('.'), Qt::CaseSensitive);
}
} // namespace

// A column the catalog calls numeric counts at once. Otherwise only the declared type name counts,
// cut at "(" and lowercased.
bool IsNumberColumn(const TColumn& column) {
  if (column.isNumeric()) return true;
  // SQLite reports the declared type, "DECIMAL(10,2)": its name before the brackets counts.
  const QString type = column.dataType.section(QLatin1Char('('), 0, 0).trimmed().toLower();
  return type == QLatin1String("decimal") || type == QLatin1String("numeric") || type == QLatin1String("double") ||
         type == QLatin1String("real") || type == QLatin1String("money") || type == QLatin1String("smallmoney") ||
         type == QLatin1String("float");
}

QString ReplaceSlovakMonths(const QString& text) {
  QString result = text;
  // The genitive forms must go first. "január", "apríl", "máj", "jún", "júl" and "august" are
  // prefixes of their genitives, so replacing the nominatives first would leave a stray "a", as in
  // ".1.a".
  ReplaceMonths(result, kGenitive);
  ReplaceMonths(result, kNominative);
  result.replace(QLatin1String(". ."), QLatin1String("."));
  result.replace(QLatin1String(".."), QLatin1String("."));
  return result;
}

// A missing column or the NULL marker comes back as typed, before any column type is looked at.
QString ValueToStore(const TColumn* column, const QString& NewValue) {
  if (column == nullptr || NewValue == nullV) return NewValue;
  // Only integer columns whose text holds a colon are read as a time. Text that TimeToSeconds
  // rejects with std::invalid_argument is stored as typed.
  if (column->isInteger() && NewValue.contains(QLatin1Char(':'))) {
    try {
      return QString::number(TimeToSeconds(NewValue));
    } catch (const std::invalid_argument&) {
      return NewValue;  // not a time: the database judges the text itself
    }
  }
  // Every comma becomes a point, so "3,14" is stored as "3.14".
  if (IsNumberColumn(*column)) {
    QString value = NewValue;
    return value.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  // Month names are turned into numbers first, and StrDateToSqlDate then reads the result.
  if (column->isDate()) return StrDateToSqlDate(ReplaceSlovakMonths(NewValue));
  return NewValue;
}
