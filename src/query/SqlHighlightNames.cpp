// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SqlHighlightNames.h"

#include <QSet>

namespace {
// Only letters, digits, "_" and "$" are accepted, so "my table" and "a.b" are left out.
bool IsColouringWord(const QString& name) {
  if (name.isEmpty()) return false;
  for (const QChar c : name) {
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'))) return false;
  }
  return true;
}

QString LowerAscii(QString name) {
  for (QChar& c : name) {
    // Only ASCII A–Z are lowered, e.g. "ÄB" becomes "Äb".
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  }
  return name;
}
} // namespace

QByteArray SqlKeywordList(const QStringList& names) {
  QStringList words;
  QSet<QString> seen;
  for (const QString& name : names) {
    if (!IsColouringWord(name)) continue;
    const QString word = LowerAscii(name);
    // Duplicates are dropped after lowering, so "Orders" and "ORDERS" give one "orders", kept at
    // its first position.
    if (seen.contains(word)) continue;
    seen.insert(word);
    words << word;
  }
  // The words are joined with single blanks and returned as UTF-8.
  return words.join(QLatin1Char(' ')).toUtf8();
}
