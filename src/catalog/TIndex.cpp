// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TIndex.h"


namespace {
// Where the column stands among the index's columns (letter case ignored, without the
// locale); -1 when it is none of them.
qsizetype ColumnPlace(const TIndex& index, const QString& column) {
  // Only the argument is trimmed here, because getColumns has already trimmed each entry. The
  // first match wins, so a column listed twice reports its first place.
  const QStringList columns = index.getColumns();
  for (qsizetype i = 0; i < columns.size(); ++i)
    if (columns[i].compare(column.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}
} // namespace

// Example with columns "A, b, C": containColumn("c") is true, containColumnInFirstPlace("a") is
// true, and containColumnInNotTheFirstPlace("B") is true.
bool TIndex::containColumn(const QString& column) const { return ColumnPlace(*this, column) >= 0; }

bool TIndex::containColumnInFirstPlace(const QString& column) const { return ColumnPlace(*this, column) == 0; }

bool TIndex::containColumnInNotTheFirstPlace(const QString& column) const { return ColumnPlace(*this, column) > 0; }

QStringList TIndex::getColumns() const {
  QStringList result;
  // SkipEmptyParts drops the part between two adjacent commas, and the isEmpty test drops a part
  // of blanks only, so "a, ,b" gives ["a", "b"].
  for (const QString& part : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString name = part.trimmed();
    if (!name.isEmpty()) result << name;
  }
  return result;
}

QStringList TIndex::getColumns2() const {
  QStringList result = getColumns();
  // removeAll matches exactly, letter case included, so a column named "Mandant" stays in the
  // list.
  result.removeAll(QStringLiteral("MANDANT"));
  return result;
}

int TIndex::getImageIndex() const {
  // The primary key is tested first, so a primary key that is also unique still gets image 0.
  if (is_primaryKey) return 0;
  return is_unique ? 16 : 17;
}
