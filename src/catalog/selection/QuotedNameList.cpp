// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/QuotedNameList.h"

#include "catalog/TDb.h"

QStringList searchStringToListBox(const TDb& db, const QString& text) {
  // Two quoted empty names: "``, ``" on MySQL. Without its first and last character it is
  // the separator between two quoted names.
  const QString empty = db.fTable(QString());
  const QString doubled = empty + QStringLiteral(", ") + empty;
  const QString separator = doubled.mid(1, doubled.size() - 2);
  if (separator.isEmpty() || !text.contains(separator)) return {};
  // A separator before the first name and after the last one.
  const QString wrapped = doubled.mid(1, 3) + text + doubled.mid(2, 3);
  QStringList names = wrapped.split(separator);
  names.removeFirst();
  names.removeLast();
  for (QString& name : names) name = name.toUpper();
  return names;
}
