#include "catalog/TIndex.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
// The columns text upper-cased, without blanks, between two commas: ",A,B,".
QString PaddedColumns(const QString& columns) {
  QString text = QLocale().toUpper(columns);
  text.remove(QLatin1Char(' '));
  return QLatin1Char(',') + text + QLatin1Char(',');
}

QString PaddedColumn(const QString& column) { return QLatin1Char(',') + QLocale().toUpper(column) + QLatin1Char(','); }

QStringList SplitColumns(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[, ]"));
  return text.split(separators, Qt::SkipEmptyParts);
}
} // namespace

bool TIndex::containColumn(const QString& column) const { return PaddedColumns(columns).contains(PaddedColumn(column)); }

bool TIndex::containColumnInFirstPlace(const QString& column) const {
  return PaddedColumns(columns).startsWith(PaddedColumn(column));
}

bool TIndex::containColumnInNotTheFirstPlace(const QString& column) const {
  return PaddedColumns(columns).indexOf(PaddedColumn(column)) > 0;
}

QStringList TIndex::getColumns() const { return SplitColumns(columns); }

QStringList TIndex::getColumns2() const {
  QString text = QStringLiteral(", ") + columns + QLatin1Char(',');
  text.replace(QLatin1String(", MANDANT,"), QLatin1String(","));
  text = text.mid(2);
  text.chop(1);
  return SplitColumns(text);
}

int TIndex::getImageIndex() const {
  if (is_primaryKey) return 0;
  return is_unique ? 16 : 17;
}
