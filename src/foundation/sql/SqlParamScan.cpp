// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlParamScan.h"

#include "foundation/sql/SqlLexer.h"
#include "foundation/sql/SqlLiteral.h"

namespace {
bool IsNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
} // namespace

// Only Code spans are scanned, so a ":name" inside a literal, quoted name or comment is never a
// parameter. The lexer runs with its default modes.
QVector<TSqlParamRef> FindSqlParams(const QString& text, TEngine engine) {
  QVector<TSqlParamRef> refs;
  for (const TSqlSpan& span : LexSql(text, engine)) {
    if (span.kind != TSqlSpanKind::Code) continue;
    qsizetype i = span.begin;
    while (i < span.end) {
      // The next character is read only inside the current span, so a ":" that ends a code span
      // just before a literal opens no parameter.
      const QChar next = i + 1 < span.end ? text.at(i + 1) : QChar();
      // A name must start with a letter or underscore right after a colon that does not follow
      // another colon. So "x::int" gives nothing, and ":=" and ":1" fail the name-start test.
      if (text.at(i) == QLatin1Char(':') && IsNameStart(next) && (i == 0 || text.at(i - 1) != QLatin1Char(':'))) {
        qsizetype j = i + 1;
        while (j < span.end && IsNameChar(text.at(j))) ++j;
        // The length counts the colon but the name does not: ":id" at position 5 gives start 5,
        // length 3 and name "id".
        refs.push_back({i, j - i, text.mid(i + 1, j - i - 1)});
        i = j;
      } else {
        ++i;
      }
    }
  }
  return refs;
}

QStringList SqlParamNames(const QString& text, TEngine engine) {
  QStringList names;
  for (const TSqlParamRef& ref : FindSqlParams(text, engine)) {
    bool seen = false;
    // Names are compared without case, so ":Id" and ":ID" give one entry, spelled as it first
    // appears.
    for (const QString& name : names) seen = seen || name.compare(ref.name, Qt::CaseInsensitive) == 0;
    if (!seen) names << ref.name;
  }
  return names;
}

QString WriteSqlParams(const QString& text, const TSqlParams& params, TEngine engine) {
  const QVector<TSqlParamRef> refs = FindSqlParams(text, engine);
  if (refs.isEmpty()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (const TSqlParamRef& ref : refs) {
    // Text between references is copied unchanged, and each reference becomes exactly one literal:
    // NULL when FindParam finds no parameter.
    out += QStringView(text).mid(from, ref.start - from);
    const TSqlParam* param = params.FindParam(ref.name);
    out += SqlLiteral(param ? param->Value() : QVariant(), engine);
    from = ref.start + ref.length;
  }
  out += QStringView(text).mid(from);
  return out;
}

// On the bytes themselves, by SQLite's rules (the lexer's SQLite table): the tail is read
// only up to its first word, so a long script's statements do not each decode the rest.
bool SqlTailIsEmpty(const char* p, const char* end) {
  // A "--" comment is skipped up to its LF, which the next pass then takes as a blank.
  while (p < end) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == ';') {
      ++p;
    } else if (c == '-' && p + 1 < end && p[1] == '-') {
      while (p < end && *p != '\n') ++p;
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      p += 2;
      while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
      p = p + 1 < end ? p + 2 : end;
    } else {
      // Any other byte counts as text, including the first byte of a multi-byte UTF-8 character.
      return false;
    }
  }
  return true;
}
