// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/QueryPieces.h"

#include <QSet>

namespace {
// The blanks on both sides keep a name that only contains the word, such as "ORDER_BYTES" or
// "WHEREVER", from matching.
const QString kOrderBy = QStringLiteral(" ORDER BY ");
const QString kWhere = QStringLiteral(" WHERE ");

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
// A character after which a new token begins. "." is not in the list, so in "t.x" the "x" counts
// as inside a word and is copied without a prefix.
bool isSeparator(QChar c) { return QStringLiteral("\n\r %(*+,-/<=>").contains(c); }

bool isKeyword(const QString& word) {
  static const QSet<QString> keywords = {QStringLiteral("ORDER"), QStringLiteral("BY"),   QStringLiteral("AND"),
                                         QStringLiteral("OR"),    QStringLiteral("NOT"),  QStringLiteral("IN"),
                                         QStringLiteral("LIKE"),  QStringLiteral("IS"),   QStringLiteral("NULL"),
                                         QStringLiteral("TRUE"),  QStringLiteral("FALSE"), QStringLiteral("DESC"),
                                         QStringLiteral("ASC")};
  // The comparison is case-insensitive, so "and" and "Null" count as keywords too.
  return keywords.contains(word.toUpper());
}
}  // namespace

QString QueryOrderBy(const QString& query) {
  const qsizetype pos = query.indexOf(kOrderBy);
  // For example, "SELECT * FROM t ORDER BY a DESC" gives "a DESC".
  return pos < 0 ? QString() : query.mid(pos + kOrderBy.size());
}

QString QueryWithoutOrderBy(const QString& query) {
  const qsizetype pos = query.indexOf(kOrderBy);
  // left(pos + 1) keeps the blank in front of ORDER, so "SELECT * FROM t ORDER BY a" gives "SELECT
  // * FROM t ", with the trailing blank.
  return pos < 0 ? query : query.left(pos + 1);
}

QString QueryWhere(const QString& query) {
  const qsizetype pos = query.indexOf(kWhere);
  return pos < 0 ? QString() : query.mid(pos + kWhere.size());
}

QString WhereWithAlias(const QString& where, const QString& alias) {
  const QString prefix = alias + QLatin1Char('.');
  QString out;
  out.reserve(where.size() * 2);
  QChar closing;  // the quote or bracket that ends the current quoted part; null outside
  const qsizetype n = where.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = where.at(i);
    // Inside a quoted part, every character is copied until the closing one. A doubled quote such
    // as 'it''s' closes and at once reopens the part, so its text passes through unchanged.
    if (!closing.isNull()) {
      out += c;
      if (c == closing) closing = QChar();
      continue;
    }
    // The boundary is judged on the input text, not on `out`, so a prefix written just before has
    // no effect on it.
    const bool atBoundary = i == 0 || isSeparator(where.at(i - 1));
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      closing = c;
      out += c;
    } else if (c == QLatin1Char('`') || c == QLatin1Char('[')) {
      // Right after a line feed or carriage return, a bracket or back quote is copied without the
      // prefix, although an identifier in that place does get it.
      const bool afterLineBreak = i > 0 && (where.at(i - 1) == QLatin1Char('\n') || where.at(i - 1) == QLatin1Char('\r'));
      if (atBoundary && !afterLineBreak) out += prefix;
      // "[" is closed by "]"; a back quote is closed by another back quote.
      closing = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      out += c;
    } else if (isIdentStart(c) && atBoundary) {
      qsizetype end = i + 1;
      while (end < n && isIdentPart(where.at(end))) ++end;
      const QString word = where.mid(i, end - i);
      // With alias "m", "a = 1 AND b > 2" becomes "m.a = 1 AND m.b > 2". The "1" is copied as it
      // stands, because a digit cannot start an identifier.
      if (!isKeyword(word)) out += prefix;
      out += word;
      // end - 1, because the loop's ++i then moves to the first character after the word.
      i = end - 1;
    } else if (isIdentStart(c)) {
      // Inside a word or after a character that is no boundary: copy the whole word.
      qsizetype end = i + 1;
      while (end < n && isIdentPart(where.at(end))) ++end;
      // A word glued to something that is not a separator, such as the "e5" of "1e5", passes
      // through unchanged.
      out += where.mid(i, end - i);
      i = end - 1;
    } else {
      out += c;
    }
  }
  return out;
}
