// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Telling code from comments, literals and quoted names in an SQL text, by the rules of the
// engine that reads it: one reading, shared by everything that must know what the server
// takes as code (the read-only check, the parameter scan, the formatter's mask, the time
// limit's placement, the filters handed over from a query).
#include "foundation/sql/Engine.h"

#include <QList>
#include <QString>
#include <QStringView>

enum class TSqlSpanKind : char {
  Code,
  Literal,            // a string literal
  Name,               // a quoted name
  Comment,            // a comment the server skips
  ExecutableComment,  // MySQL's "/*!" or MariaDB's "/*M!" (with its version digits) and its "*/":
                      // the text between them is code
};

struct TSqlSpan {
  TSqlSpanKind kind = TSqlSpanKind::Code;
  qsizetype begin = 0;
  qsizetype end = 0;
  bool closed = true;  // false: a literal, name or comment that the text ends inside
};

// MySQL's and MariaDB's reading depends on the session's sql_mode.
struct TSqlLexModes {
  bool backslashEscapes = true;  // false under NO_BACKSLASH_ESCAPES
  bool ansiQuotes = false;       // under ANSI_QUOTES "..." is a name, not a literal
};

class TSqlLexer {
public:
  TSqlLexer(QStringView text, TEngine engine, TSqlLexModes modes = {});
  // The span that starts at `i`, where the previous span ended: a literal, quoted name or
  // comment when one opens there, otherwise one character of code.
  TSqlSpan SpanAt(qsizetype i);

private:
  TSqlSpan Quoted(qsizetype i, QChar close, TSqlSpanKind kind, bool backslashes, bool doubling) const;
  TSqlSpan LineComment(qsizetype i) const;
  TSqlSpan BlockComment(qsizetype i) const;
  TSqlSpan AlternativeQuote(qsizetype i) const;
  TSqlSpan DollarQuote(qsizetype i) const;
  bool DashCommentAt(qsizetype i) const;
  QChar At(qsizetype i) const { return i < text_.size() ? text_.at(i) : QChar(); }

  QStringView text_;
  TEngine engine_;
  TSqlLexModes modes_;
  bool inExecutable_ = false;
};

// The whole text as spans in text order; neighbouring code characters form one span.
QList<TSqlSpan> LexSql(QStringView text, TEngine engine, TSqlLexModes modes = {});
// The text with every literal, quoted name, comment and executable comment's marker turned
// into one blank (an executable comment's text stays), so only what the server reads as
// words of SQL is left.
QString SqlCodeOnly(QStringView text, TEngine engine, TSqlLexModes modes = {});
// The same from the spans LexSql gave for `text`.
QString SqlCodeOnly(QStringView text, const QList<TSqlSpan>& spans);
