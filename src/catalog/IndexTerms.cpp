// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/IndexTerms.h"

#include <QRegularExpression>

namespace {
// The index just past the quoted text or comment starting at `i`, or `i` when none starts there.
qsizetype SkipQuotedOrComment(const QString& s, qsizetype i) {
  // closeAt returns the index just past the closing text; when none is found it returns the
  // string's end, so an unclosed comment or quote takes up the rest of the text.
  const QChar c = s.at(i);
  const auto closeAt = [&](qsizetype from, const QString& close) {
    const qsizetype end = s.indexOf(close, from);
    return end < 0 ? s.size() : end + close.size();
  };
  // A line comment ends with its newline, and the newline is skipped along with it.
  if (c == QLatin1Char('-') && s.mid(i, 2) == QLatin1String("--")) return closeAt(i + 2, QStringLiteral("\n"));
  if (c == QLatin1Char('/') && s.mid(i, 2) == QLatin1String("/*")) return closeAt(i + 2, QStringLiteral("*/"));
  // A bracketed name ends at the first "]"; a doubled bracket is not treated specially.
  if (c == QLatin1Char('[')) return closeAt(i + 1, QStringLiteral("]"));
  if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
    // A doubled quote inside stays inside.
    qsizetype j = i + 1;
    // In 'it''s', the quote after "t" is followed by another quote, so both are stepped over and
    // the scan stops only at the final quote.
    while (j < s.size()) {
      if (s.at(j) == c) {
        if (j + 1 < s.size() && s.at(j + 1) == c) {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return s.size();
  }
  return i;
}

// The term is trimmed, then a trailing ASC or DESC in any case is removed together with the
// whitespace before it: "name COLLATE NOCASE desc" becomes "name COLLATE NOCASE".
QString WithoutOrder(QString term) {
  static const QRegularExpression order(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
  term = term.trimmed();
  term.remove(order);
  return term;
}
}  // namespace

// The first "(" outside quotes and comments opens the list. Commas at depth 1 split terms, and the
// matching ")" returns at once, so later text is ignored. For "ON t(a, lower(b) DESC)" the result
// is ["a", "lower(b)"]. Unbalanced text returns empty.
QStringList CreateIndexTerms(const QString& createIndexSql) {
  const QString& s = createIndexSql;
  QStringList terms;
  int depth = 0;
  qsizetype termStart = -1;
  for (qsizetype i = 0; i < s.size();) {
    const qsizetype skipped = SkipQuotedOrComment(s, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const QChar c = s.at(i);
    if (c == QLatin1Char('(')) {
      if (++depth == 1) termStart = i + 1;
    } else if (c == QLatin1Char(')') && depth > 0) {
      if (--depth == 0) {
        terms << WithoutOrder(s.mid(termStart, i - termStart));
        return terms;
      }
    } else if (c == QLatin1Char(',') && depth == 1) {
      terms << WithoutOrder(s.mid(termStart, i - termStart));
      termStart = i + 1;
    }
    ++i;
  }
  return {};
}
