// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/GoToRequest.h"

#include "foundation/sql/SqlLexer.h"

#include <QList>

namespace {
// Prefix every go-to argument must carry; its length is where the connection id begins.
const QString kPath = QStringLiteral("path=");
} // namespace

// Because "path=" holds no colon, the first colon found lies after the prefix. For example,
// "path=a:b:c" gives id "a" and table "b:c", and "path=:t" gives an empty id.
std::optional<TGoToRequest> ParseGoToArgument(const QString& argument) {
  if (!argument.startsWith(kPath)) return std::nullopt;
  const qsizetype colon = argument.indexOf(QLatin1Char(':'));
  if (colon < 0) return std::nullopt;
  return TGoToRequest{argument.mid(kPath.size(), colon - kPath.size()), argument.mid(colon + 1)};
}

// Index 0 is the program name. Only the first non-option argument is tried: if it does not parse,
// the result is empty without looking at later arguments.
std::optional<TGoToRequest> GoToRequestOf(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (!arguments.at(i).startsWith(QLatin1String("--"))) return ParseGoToArgument(arguments.at(i));
  }
  return std::nullopt;
}

namespace {
// A word, a quoted name or one other character of a query's code, with where it lies.
struct TQueryToken {
  // Word is a run of word characters, Name a closed quoted identifier, Literal a closed quoted
  // string, Symbol any single other character.
  enum Kind { Word, Name, Literal, Symbol } kind;
  qsizetype begin;
  qsizetype end;
};

// `$` counts as a word character, so a name such as a$b stays one Word token.
bool WordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The tokens of `text`; empty when it holds a comment or ends inside a quote or comment.
std::optional<QList<TQueryToken>> QueryTokens(const QString& text, TEngine engine) {
  QList<TQueryToken> tokens;
  for (const TSqlSpan& span : LexSql(text, engine)) {
    switch (span.kind) {
      // Any comment rejects the whole text, so hidden or commented-out keywords can never be
      // mistaken for the query's own.
      case TSqlSpanKind::Comment:
      case TSqlSpanKind::ExecutableComment:
        return std::nullopt;
      case TSqlSpanKind::Literal:
      case TSqlSpanKind::Name:
        // An unclosed quote means the code around it cannot be read reliably, so there are no
        // tokens.
        if (!span.closed) return std::nullopt;
        tokens.append({span.kind == TSqlSpanKind::Name ? TQueryToken::Name : TQueryToken::Literal, span.begin, span.end});
        break;
      case TSqlSpanKind::Code:
        // Whitespace is skipped, runs of word characters become one Word, and every other
        // character is its own Symbol. For example, "<=" yields two Symbols.
        for (qsizetype i = span.begin; i < span.end;) {
          if (text.at(i).isSpace()) {
            ++i;
            continue;
          }
          qsizetype end = i + 1;
          if (WordChar(text.at(i)))
            while (end < span.end && WordChar(text.at(end))) ++end;
          tokens.append({WordChar(text.at(i)) ? TQueryToken::Word : TQueryToken::Symbol, i, end});
          i = end;
        }
        break;
    }
  }
  return tokens;
}

// Only Word tokens match, so a quoted name spelled WHERE never counts as the keyword.
bool IsWord(const QString& text, const TQueryToken& token, const char* word) {
  return token.kind == TQueryToken::Word &&
         QStringView(text).mid(token.begin, token.end - token.begin).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const QString& text, const TQueryToken& token, char symbol) {
  return token.kind == TQueryToken::Symbol && text.at(token.begin) == QLatin1Char(symbol);
}

// A quoted name without its quotes, a doubled closing quote read as one.
QString Unquoted(const QString& quoted) {
  // The last character is the closing quote, which escapes itself by doubling. For example, "a""b"
  // gives a"b, and [a]]b] gives a]b. The input is a closed Name span of at least two characters.
  const QChar close = quoted.back();
  QString name = quoted.mid(1, quoted.size() - 2);
  return name.replace(QString(2, close), QString(close));
}
} // namespace

// Parentheses are counted so that only top-level tokens count, and a subquery's WHERE is skipped.
// The first top-level WHERE wins even after an ORDER BY. For example, "select * from t where a=1
// order by b" gives "a=1 order by b", and "select * from t order by b" gives "order by b". An
// extra ")" drives depth below zero, so nothing after it counts.
QString FilterOfQuery(const QString& query, TEngine engine) {
  const std::optional<QList<TQueryToken>> tokens = QueryTokens(query, engine);
  if (!tokens) return QString();
  int depth = 0;
  qsizetype orderBy = -1;
  for (qsizetype t = 0; t < tokens->size(); ++t) {
    const TQueryToken& token = tokens->at(t);
    if (IsSymbol(query, token, '(')) ++depth;
    if (IsSymbol(query, token, ')')) --depth;
    if (depth != 0) continue;
    if (IsWord(query, token, "WHERE")) return query.mid(token.end).trimmed();
    if (orderBy < 0 && IsWord(query, token, "ORDER") && t + 1 < tokens->size() && IsWord(query, tokens->at(t + 1), "BY"))
      orderBy = token.begin;
  }
  return orderBy < 0 ? QString() : query.mid(orderBy).trimmed();
}

// Any number of trailing ";" tokens are dropped first. Four tokens are the minimum: SELECT, *,
// FROM and a name.
std::optional<TPlainTableQuery> PlainTableQuery(const QString& code, TEngine engine) {
  std::optional<QList<TQueryToken>> tokens = QueryTokens(code, engine);
  if (!tokens) return std::nullopt;
  while (!tokens->isEmpty() && IsSymbol(code, tokens->back(), ';')) tokens->removeLast();
  const QList<TQueryToken>& t = *tokens;
  if (t.size() < 4 || !IsWord(code, t[0], "SELECT") || !IsSymbol(code, t[1], '*') || !IsWord(code, t[2], "FROM")) return std::nullopt;
  // The table's name, perhaps qualified: name ("." name)*.
  qsizetype next = 3;
  QString table;
  while (true) {
    // A literal or symbol where a name part should stand, or a "." with nothing after it, rejects
    // the query.
    if (next >= t.size() || (t[next].kind != TQueryToken::Word && t[next].kind != TQueryToken::Name)) return std::nullopt;
    const QString part = code.mid(t[next].begin, t[next].end - t[next].begin);
    table = t[next].kind == TQueryToken::Name ? Unquoted(part) : part;
    ++next;
    if (next >= t.size() || !IsSymbol(code, t[next], '.')) break;
    ++next;
  }
  // The name ends the query, so there is no condition.
  if (next == t.size()) return TPlainTableQuery{table, QString()};
  // Anything but WHERE after the name, such as an alias or ORDER BY, rejects the query, as does a
  // WHERE with nothing after it.
  if (!IsWord(code, t[next], "WHERE") || next + 1 == t.size()) return std::nullopt;
  // One statement only: no ";" inside the condition.
  for (qsizetype k = next + 1; k < t.size(); ++k)
    if (IsSymbol(code, t[k], ';')) return std::nullopt;
  // The condition runs to the last remaining token, so the stripped semicolons stay out. For
  // example, "SELECT * FROM [dbo].[Orders] WHERE id > 3;" gives table "Orders" and condition "id >
  // 3".
  return TPlainTableQuery{table, code.mid(t[next].end, t.back().end - t[next].end).trimmed()};
}
