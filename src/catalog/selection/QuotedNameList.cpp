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
  const QChar open = empty.front();
  const QChar close = empty.back();
  // The first name's opening quote and the last name's closing quote may be left out.
  qsizetype i = text.startsWith(open) ? 1 : 0;
  const qsizetype end = text.size() - (text.size() > i && text.endsWith(close) ? 1 : 0);
  QStringList names;
  QString name;
  bool separated = false;
  while (i < end) {
    if (text.at(i) == close && i + 1 < end && text.at(i + 1) == close) {
      name += close;  // a doubled closing quote inside the name
      i += 2;
    } else if (text.at(i) == close && QStringView(text).mid(i).startsWith(separator)) {
      names << name.toUpper();
      name.clear();
      separated = true;
      i += separator.size();
    } else {
      name += text.at(i++);
    }
  }
  if (!separated) return {};  // the separator was inside a single quoted name
  names << name.toUpper();
  return names;
}

QString QuotedNameOf(const TDb& db, const QString& text) {
  const QString empty = db.fTable(QString());
  if (text.size() < 2 || !text.startsWith(empty.front()) || !text.endsWith(empty.back())) return {};
  QString name = text.mid(1, text.size() - 2);
  name.replace(QString(2, empty.back()), QString(empty.back()));
  return db.fTable(name) == text ? name.toUpper() : QString();
}

QString QuotedNameListText(const TDb& db, const QStringList& names) {
  QStringList quoted;
  quoted.reserve(names.size());
  for (const QString& name : names) quoted << db.fTable(name);
  return quoted.join(QStringLiteral(", "));
}
