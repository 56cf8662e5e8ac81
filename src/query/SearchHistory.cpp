// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SearchHistory.h"

#include <QRegularExpression>

// One shared instance, made on the first call.
TSearchGlobals& SearchGlobals() {
  static TSearchGlobals globals;
  return globals;
}

// Only the first item is compared, so a text equal to a later item gets a second copy: ["b","a"] +
// "a" gives ["a","b","a"].
QStringList SearchHistoryAdd(const QStringList& items, const QString& text) {
  if (text.isEmpty() || (!items.isEmpty() && items.first() == text)) return items;
  QStringList result = items;
  result.prepend(text);
  return result;
}

QString SearchHistoryText(const QStringList& items) {
  // Items past the tenth are not written, so a saved history holds at most 10 lines.
  return items.mid(0, 10).join(QLatin1String("\r\n"));
}

QStringList SearchHistoryItems(const QString& text) {
  // "\r\n" is tried first, so CR LF counts as one break rather than two.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  return text.split(lineBreak, Qt::SkipEmptyParts);
}
