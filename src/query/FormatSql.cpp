// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/FormatSql.h"

#include "query/SqlCodeMask.h"

#include <QStringList>

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Longest first where one keyword begins another.
const QStringList& Keywords() {
  static const QStringList list = {
      QStringLiteral("SELECT"),          QStringLiteral("FROM"),           QStringLiteral("WHERE"),
      QStringLiteral("ORDER BY"),        QStringLiteral("GROUP BY"),       QStringLiteral("UNION ALL"),
      QStringLiteral("LEFT OUTER JOIN"), QStringLiteral("RIGHT OUTER JOIN"), QStringLiteral("LEFT INNER JOIN"),
      QStringLiteral("RIGHT INNER JOIN"), QStringLiteral("LEFT JOIN"),     QStringLiteral("RIGHT JOIN"),
      QStringLiteral("INNER JOIN"),      QStringLiteral("OUTER JOIN"),     QStringLiteral("JOIN"),
      QStringLiteral("LIMIT"),           QStringLiteral("EXISTS")};
  return list;
}

bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@') ||
         c == QLatin1Char('#');
}

// Step 1: line breaks in code become blanks (CR LF as one blank).
TSqlCodeMask JoinCodeLines(const TSqlCodeMask& in) {
  TSqlCodeMask out;
  const qsizetype n = in.text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = in.text.at(i);
    if (in.IsCode(i) && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))) {
      if (c == QLatin1Char('\r') && i + 1 < n && in.text.at(i + 1) == QLatin1Char('\n') && in.IsCode(i + 1)) ++i;
      out.Append(QLatin1Char(' '), TSqlCharKind::Code);
    } else {
      out.Append(c, in.KindAt(i));
    }
  }
  return out;
}

bool WordStartAt(const TSqlCodeMask& m, qsizetype i) {
  return m.IsCode(i) && IsWordChar(m.text.at(i)) && (i == 0 || !m.IsCode(i - 1) || !IsWordChar(m.text.at(i - 1)));
}

// The length of `keyword` matched in code at i (its words separated by any code white
// space, ending at a word boundary); 0 when it does not match.
qsizetype MatchKeyword(const TSqlCodeMask& m, qsizetype i, const QString& keyword) {
  const qsizetype n = m.text.size();
  qsizetype k = i;
  const QStringList words = keyword.split(QLatin1Char(' '));
  for (int w = 0; w < words.size(); ++w) {
    if (w > 0) {
      const qsizetype start = k;
      while (k < n && m.IsCode(k) && m.text.at(k).isSpace()) ++k;
      if (k == start) return 0;
    }
    const QString& word = words[w];
    if (k + word.size() > n) return 0;
    for (qsizetype j = 0; j < word.size(); ++j)
      if (!m.IsCode(k + j) || m.text.at(k + j).toUpper() != word.at(j)) return 0;
    k += word.size();
  }
  if (k < n && m.IsCode(k) && IsWordChar(m.text.at(k))) return 0;
  return k - i;
}

qsizetype LongestKeywordAt(const TSqlCodeMask& m, qsizetype i) {
  qsizetype best = 0;
  for (const QString& keyword : Keywords()) best = std::max(best, MatchKeyword(m, i, keyword));
  return best;
}

// Replaces the white space before each break position by a line break + indent; when
// anything was broken the whole text is trimmed.
TSqlCodeMask BreakBefore(const TSqlCodeMask& m, const QVector<qsizetype>& positions, const QString& indent) {
  if (positions.isEmpty()) return m;
  TSqlCodeMask out;
  qsizetype from = 0;
  for (const qsizetype p : positions) {
    qsizetype wsStart = p;
    while (wsStart > from && m.IsSpaceAt(wsStart - 1)) --wsStart;
    // No break where the line it ends would read as a "GO" or "DELIMITER" line.
    const QString lineSoFar = out.text + m.text.mid(from, wsStart - from);
    const qsizetype lineStart = std::max(lineSoFar.lastIndexOf(QLatin1Char('\n')), lineSoFar.lastIndexOf(QLatin1Char('\r'))) + 1;
    if (IsSqlSeparatorLine(lineSoFar.mid(lineStart))) continue;
    out.AppendRange(m, from, wsStart);
    out.Trim();
    if (!out.text.isEmpty()) out.Append(kCrLf + indent, TSqlCharKind::Code);
    from = p;
  }
  out.AppendRange(m, from, m.text.size());
  out.Trim();
  return out;
}

// Step 2: the keywords preceded by white space start lines.
TSqlCodeMask BreakKeywords(const TSqlCodeMask& m) {
  QVector<qsizetype> positions;
  const qsizetype n = m.text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (!WordStartAt(m, i)) continue;
    const qsizetype length = LongestKeywordAt(m, i);
    if (length == 0) continue;
    if (i > 0 && m.IsSpaceAt(i - 1)) positions << i;
    i += length - 1;
  }
  return BreakBefore(m, positions, QString());
}

// Step 3: CASE followed by white space starts an indented line. The white space must lead
// somewhere: a CASE that ends the text is left where it is, as the text is trimmed once
// anything breaks and a second run would then no longer find its trailing blank.
TSqlCodeMask BreakCase(const TSqlCodeMask& m) {
  QVector<qsizetype> positions;
  const qsizetype n = m.text.size();
  for (qsizetype i = 0; i + 4 < n; ++i) {
    if (!WordStartAt(m, i) || MatchKeyword(m, i, QStringLiteral("CASE")) != 4 || !m.IsSpaceAt(i + 4)) continue;
    qsizetype after = i + 4;
    while (after < n && m.IsSpaceAt(after)) ++after;
    if (after == n) continue;
    qsizetype before = i;
    while (before > 0 && m.IsSpaceAt(before - 1)) --before;
    // MySQL reads "--" as code unless a blank or control character follows: a break right
    // after such a "--" would turn the rest of its line into a comment.
    const bool afterDashes = before == i && i >= 2 && m.IsCode(i - 1) && m.IsCode(i - 2) &&
                             m.text.at(i - 1) == QLatin1Char('-') && m.text.at(i - 2) == QLatin1Char('-');
    if (before > 0 && !afterDashes) positions << i;
  }
  return BreakBefore(m, positions, QStringLiteral("  "));
}

// True when a "GO" / "DELIMITER" line starts at i: it stays as it is.
bool SeparatorLineAt(const TSqlCodeMask& m, qsizetype i) {
  if (m.KindAt(i) != TSqlCharKind::Protected) return false;
  qsizetype end = i;
  while (end < m.text.size() && m.text.at(end) != QLatin1Char('\r') && m.text.at(end) != QLatin1Char('\n')) ++end;
  return IsSqlSeparatorLine(m.text.mid(i, end - i));
}

// Step 4: lines below an unclosed "(" get three blanks in front.
QString IndentParentheses(const TSqlCodeMask& m) {
  qsizetype opens = 0;
  qsizetype closes = 0;
  bool hasBreak = false;
  for (qsizetype i = 0; i < m.text.size(); ++i) {
    const QChar c = m.text.at(i);
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) hasBreak = true;
    if (!m.IsCode(i)) continue;
    if (c == QLatin1Char('(')) ++opens;
    if (c == QLatin1Char(')')) ++closes;
  }
  if (opens == 0 || opens != closes || !hasBreak) return m.text;

  QString out;
  qsizetype above = 0;  // "(" minus ")" on the lines above
  qsizetype lineBalance = 0;
  bool dropBlanks = false;  // at the start of an indented line: its own blanks give way to the indent
  const qsizetype n = m.text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = m.text.at(i);
    const bool lineStart = i > 0 && (m.text.at(i - 1) == QLatin1Char('\n') ||
                                     (m.text.at(i - 1) == QLatin1Char('\r') && c != QLatin1Char('\n')));
    if (lineStart) {
      above += lineBalance;
      lineBalance = 0;
      // An empty line stays empty: blanks there would stop the next run from seeing it as one.
      const bool emptyLine = c == QLatin1Char('\r') || c == QLatin1Char('\n');
      dropBlanks = above > 0 && !emptyLine && m.KindAt(i - 1) != TSqlCharKind::Protected && !SeparatorLineAt(m, i);
      if (dropBlanks) out += QLatin1String("   ");
    }
    const bool blank = m.IsCode(i) && (c == QLatin1Char(' ') || c == QLatin1Char('\t'));
    if (dropBlanks && blank) continue;
    dropBlanks = false;
    if (m.IsCode(i) && c == QLatin1Char('(')) ++lineBalance;
    if (m.IsCode(i) && c == QLatin1Char(')')) --lineBalance;
    out += c;
  }
  return out;
}
} // namespace

QString formatSql(const QString& text, TEngine engine) {
  const TSqlCodeMask joined = JoinCodeLines(MarkSqlCode(text, engine));
  return IndentParentheses(BreakCase(BreakKeywords(joined)));
}
