// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlLexer.h"

namespace {
// The lexical rules of one engine.
struct TLexRules {
  bool hashComments;        // "#" starts a comment to the line's end
  bool dashNeedsBlank;      // "--" starts a comment only before a blank, a control character or the end
  bool nestedComments;      // "/* /* */ */" is one comment
  bool executableComments;  // "/*!" and "/*M!" hold code
  bool backslashEscapes;    // "\" escapes the next character in '...' (and "..." when it is a literal)
  bool doubleQuoteLiteral;  // "..." is a string literal (unless ANSI_QUOTES)
  bool backtickNames;       // `...`
  bool bracketNames;        // [...]
  bool bracketDoubling;     // "]]" stands for "]" inside [...]; otherwise the first "]" ends it
  bool qStrings;            // q'{...}' with a delimiter of one's choice
  bool dollarQuotes;        // $tag$...$tag$ holds its text as it stands
  bool escapeStrings;       // E'...' reads "\" as an escape; '...' does not
};

constexpr TLexRules RulesOf(TEngine engine) {
  switch (engine) {
    case TEngine::MySql:
      return {true, true, false, true, true, true, true, false, false, false, false, false};
    case TEngine::MsSql:
      return {false, false, true, false, false, false, false, true, true, false, false, false};
    case TEngine::Sqlite:
      return {false, false, false, false, false, false, true, true, false, false, false, false};
    case TEngine::Firebird:
      return {false, false, false, false, false, false, false, false, false, true, false, false};
    case TEngine::Postgres:
      return {false, false, true, false, false, false, false, false, false, false, true, true};
  }
  return {};
}

// MySQL's own test for the character after "--": a blank or a control character.
bool MySqlBlankOrControl(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || u < 0x20 || u == 0x7F;
}

bool NameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// A character that opens no literal, name or comment under any engine's rules: SpanAt gives
// it as one character of code whatever comes before or after it.
bool NeverOpensSpan(QChar c) {
  switch (c.unicode()) {
    case '\'': case '"': case '`': case '[': case 'q': case 'Q': case '#': case '-': case '/': case '*': case '$': return false;
    default: return true;
  }
}

QChar ClosingOf(QChar open) {
  switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return open;
  }
}
} // namespace

TSqlLexer::TSqlLexer(QStringView text, TEngine engine, TSqlLexModes modes) : text_(text), engine_(engine), modes_(modes) {}

TSqlSpan TSqlLexer::SpanAt(qsizetype i) {
  const TLexRules rules = RulesOf(engine_);
  const QChar c = text_.at(i);
  const QChar next = At(i + 1);
  const bool backslashes = rules.backslashEscapes && modes_.backslashEscapes;
  if (c == QLatin1Char('\'')) {
    // PostgreSQL's E'...': the letter before the quote is code, the literal reads escapes.
    const bool escapeString = rules.escapeStrings && i > 0 && (text_.at(i - 1) == QLatin1Char('E') || text_.at(i - 1) == QLatin1Char('e')) &&
                              (i == 1 || !NameChar(text_.at(i - 2)));
    return Quoted(i, c, TSqlSpanKind::Literal, backslashes || escapeString, true);
  }
  if (c == QLatin1Char('$') && rules.dollarQuotes && (i == 0 || !NameChar(text_.at(i - 1)))) {
    const TSqlSpan dollar = DollarQuote(i);
    if (dollar.end > i + 1) return dollar;
  }
  if (c == QLatin1Char('"')) {
    if (rules.doubleQuoteLiteral && !modes_.ansiQuotes) return Quoted(i, c, TSqlSpanKind::Literal, backslashes, true);
    return Quoted(i, c, TSqlSpanKind::Name, false, true);
  }
  if (c == QLatin1Char('`') && rules.backtickNames) return Quoted(i, c, TSqlSpanKind::Name, false, true);
  if (c == QLatin1Char('[') && rules.bracketNames)
    return Quoted(i, QLatin1Char(']'), TSqlSpanKind::Name, false, rules.bracketDoubling);
  if (rules.qStrings && (c == QLatin1Char('q') || c == QLatin1Char('Q')) && next == QLatin1Char('\'') &&
      (i == 0 || !NameChar(text_.at(i - 1))))
    return AlternativeQuote(i);
  if ((c == QLatin1Char('#') && rules.hashComments) || DashCommentAt(i)) return LineComment(i);
  if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
    const QChar third = At(i + 2);
    const bool mariaDbMark = third == QLatin1Char('M') && At(i + 3) == QLatin1Char('!');
    if (rules.executableComments && (third == QLatin1Char('!') || mariaDbMark)) {
      qsizetype end = i + (mariaDbMark ? 4 : 3);
      while (end < text_.size() && text_.at(end).isDigit()) ++end;
      inExecutable_ = true;
      return {TSqlSpanKind::ExecutableComment, i, end, true};
    }
    return BlockComment(i);
  }
  if (inExecutable_ && c == QLatin1Char('*') && next == QLatin1Char('/')) {
    inExecutable_ = false;
    return {TSqlSpanKind::ExecutableComment, i, i + 2, true};
  }
  return {TSqlSpanKind::Code, i, i + 1, true};
}

TSqlSpan TSqlLexer::Quoted(qsizetype i, QChar close, TSqlSpanKind kind, bool backslashes, bool doubling) const {
  const qsizetype n = text_.size();
  qsizetype k = i + 1;
  while (k < n) {
    const QChar c = text_.at(k);
    if (backslashes && c == QLatin1Char('\\')) {
      k += 2;
      continue;
    }
    if (c == close) {
      if (doubling && k + 1 < n && text_.at(k + 1) == close) {
        k += 2;
        continue;
      }
      return {kind, i, k + 1, true};
    }
    ++k;
  }
  return {kind, i, n, false};
}

bool TSqlLexer::DashCommentAt(qsizetype i) const {
  if (text_.at(i) != QLatin1Char('-') || At(i + 1) != QLatin1Char('-')) return false;
  if (!RulesOf(engine_).dashNeedsBlank) return true;
  return i + 2 >= text_.size() || MySqlBlankOrControl(text_.at(i + 2));
}

// Every engine ends a line comment at a line feed only; a carriage return before it is the
// line's break, not the comment's text.
TSqlSpan TSqlLexer::LineComment(qsizetype i) const {
  const qsizetype lf = text_.indexOf(QLatin1Char('\n'), i);
  if (lf < 0) return {TSqlSpanKind::Comment, i, text_.size(), true};
  const qsizetype end = lf > i && text_.at(lf - 1) == QLatin1Char('\r') ? lf - 1 : lf;
  return {TSqlSpanKind::Comment, i, end, true};
}

TSqlSpan TSqlLexer::BlockComment(qsizetype i) const {
  const bool nested = RulesOf(engine_).nestedComments;
  const qsizetype n = text_.size();
  int depth = 1;
  qsizetype k = i + 2;
  while (k < n) {
    if (text_.at(k) == QLatin1Char('*') && At(k + 1) == QLatin1Char('/')) {
      k += 2;
      if (--depth == 0) return {TSqlSpanKind::Comment, i, k, true};
    } else if (nested && text_.at(k) == QLatin1Char('/') && At(k + 1) == QLatin1Char('*')) {
      k += 2;
      ++depth;
    } else {
      ++k;
    }
  }
  return {TSqlSpanKind::Comment, i, n, false};
}

// PostgreSQL's $tag$...$tag$ (the tag may be empty; it does not start with a digit): the text
// up to the same tag is taken as it stands. One character of code when no tag opens here
// ($1 is a parameter).
TSqlSpan TSqlLexer::DollarQuote(qsizetype i) const {
  const qsizetype n = text_.size();
  qsizetype k = i + 1;
  if (k < n && text_.at(k).isDigit()) return {TSqlSpanKind::Code, i, i + 1, true};
  while (k < n && (text_.at(k).isLetterOrNumber() || text_.at(k) == QLatin1Char('_'))) ++k;
  if (k >= n || text_.at(k) != QLatin1Char('$')) return {TSqlSpanKind::Code, i, i + 1, true};
  const QStringView tag = text_.mid(i, k + 1 - i);
  const qsizetype close = text_.indexOf(tag, k + 1);
  if (close < 0) return {TSqlSpanKind::Literal, i, n, false};
  return {TSqlSpanKind::Literal, i, close + tag.size(), true};
}

// Firebird's q'<open>...<close>': the text between the delimiters is taken as it stands.
TSqlSpan TSqlLexer::AlternativeQuote(qsizetype i) const {
  const qsizetype n = text_.size();
  if (i + 2 >= n) return {TSqlSpanKind::Literal, i, n, false};
  const QChar close = ClosingOf(text_.at(i + 2));
  for (qsizetype k = i + 3; k + 1 < n; ++k)
    if (text_.at(k) == close && text_.at(k + 1) == QLatin1Char('\'')) return {TSqlSpanKind::Literal, i, k + 2, true};
  return {TSqlSpanKind::Literal, i, n, false};
}

QList<TSqlSpan> LexSql(QStringView text, TEngine engine, TSqlLexModes modes) {
  QList<TSqlSpan> spans;
  TSqlLexer lexer(text, engine, modes);
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    TSqlSpan span;
    if (NeverOpensSpan(text[i])) {
      // A run of plain code is taken at once rather than a character at a time.
      qsizetype end = i + 1;
      while (end < n && NeverOpensSpan(text[end])) ++end;
      span = {TSqlSpanKind::Code, i, end, true};
    } else {
      span = lexer.SpanAt(i);
    }
    if (span.kind == TSqlSpanKind::Code && !spans.isEmpty() && spans.constLast().kind == TSqlSpanKind::Code)
      spans.last().end = span.end;
    else
      spans.append(span);
    i = span.end;
  }
  return spans;
}

QString SqlCodeOnly(QStringView text, TEngine engine, TSqlLexModes modes) { return SqlCodeOnly(text, LexSql(text, engine, modes)); }

QString SqlCodeOnly(QStringView text, const QList<TSqlSpan>& spans) {
  QString code;
  code.reserve(text.size());
  for (const TSqlSpan& span : spans) {
    switch (span.kind) {
      case TSqlSpanKind::Code: code += text.mid(span.begin, span.end - span.begin); break;
      case TSqlSpanKind::ExecutableComment:
      case TSqlSpanKind::Literal:
      case TSqlSpanKind::Name:
      case TSqlSpanKind::Comment: code += QLatin1Char(' '); break;
    }
  }
  return code;
}
