// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which characters of an SQL text are code and which lie in string literals, quoted names,
// comments or batch-separator lines, so that text tools (the formatter) change only code.
#include "foundation/sql/Engine.h"

#include <QString>

// One kind per character of the text:
//   Code      - SQL code, free to change;
//   Protected - inside a string literal, a quoted name ("...", `...`, [...] except on
//               MySQL), a comment, or on a "GO" / "DELIMITER" line: never changed;
//   KeptBreak - a line break that must stay a line break: the end of a line comment and
//               the breaks around a "GO" / "DELIMITER" line. It counts as white space.
enum class TSqlCharKind : char { Code = 'c', Protected = 'p', KeptBreak = 'e' };

struct TSqlCodeMask {
  QString text;
  QString kinds;  // one TSqlCharKind per character of text

  TSqlCharKind KindAt(qsizetype i) const { return static_cast<TSqlCharKind>(kinds.at(i).toLatin1()); }
  bool IsCode(qsizetype i) const { return KindAt(i) == TSqlCharKind::Code; }
  // White space that may be removed or replaced: code white space or a kept line break.
  bool IsSpaceAt(qsizetype i) const;
  void Append(QChar c, TSqlCharKind kind);
  void Append(const QString& s, TSqlCharKind kind);
  // Appends the characters [from, to) of another mask with their kinds.
  void AppendRange(const TSqlCodeMask& from, qsizetype begin, qsizetype end);
  // Removes white space (IsSpaceAt) at both ends.
  void Trim();
};

// True for a "GO" line or a "DELIMITER " line (blanks around the line ignored).
bool IsSqlSeparatorLine(const QString& line);

// Marks `text`, read by the engine's lexical rules (SqlLexer).
TSqlCodeMask MarkSqlCode(const QString& text, TEngine engine = kTextToolsEngine);
