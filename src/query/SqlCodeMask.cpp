// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SqlCodeMask.h"

#include "foundation/sql/SqlLexer.h"

namespace {
bool IsBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Every character starts as Code; one left-to-right pass over the lexer's spans then overwrites
// literals, names, comments and separator lines with Protected and the breaks to keep with
// KeptBreak. The marker keeps only a reference to the text, which must outlive it.
class TMarker {
public:
  TMarker(const QString& text, TEngine engine) : s(text), n(text.size()), lexer(text, engine) {
    mask.text = text;
    // kinds holds one character per character of text, so both strings always have the same
    // length.
    mask.kinds = QString(n, QLatin1Char(static_cast<char>(TSqlCharKind::Code)));
  }

  TSqlCodeMask Run() {
    qsizetype i = 0;
    while (i < n) {
      // Separator lines are tested at each line start before lexing, so a "GO" or "DELIMITER" line
      // is marked whole rather than read as code.
      if (AtLineStart(i) && IsSeparatorLine(i)) {
        i = MarkSeparatorLine(i);
        continue;
      }
      const TSqlSpan span = lexer.SpanAt(i);
      switch (span.kind) {
        case TSqlSpanKind::Code:
        // The content of an executable comment is left as Code, because MySQL runs it.
        case TSqlSpanKind::ExecutableComment:  // MySQL runs what such a comment holds
          i = span.end;
          break;
        case TSqlSpanKind::Literal:
        case TSqlSpanKind::Name:
          Set(i, span.end, TSqlCharKind::Protected);
          i = span.end;
          break;
        case TSqlSpanKind::Comment:
          i = MarkComment(span);
          break;
      }
    }
    return mask;
  }

private:
  // The range is half-open: [begin, end).
  void Set(qsizetype begin, qsizetype end, TSqlCharKind kind) {
    for (qsizetype k = begin; k < end; ++k) mask.kinds[k] = QLatin1Char(static_cast<char>(kind));
  }
  bool AtLineStart(qsizetype i) const { return i == 0 || IsBreak(s.at(i - 1)); }
  qsizetype LineEnd(qsizetype i) const {
    while (i < n && !IsBreak(s.at(i))) ++i;
    return i;
  }
  // The line break at i (CR LF, LF or CR); returns the index after it.
  qsizetype BreakEnd(qsizetype i) const {
    // Consumes CR LF, CR alone or LF alone; at any other character it returns i unchanged.
    if (i < n && s.at(i) == QLatin1Char('\r')) ++i;
    if (i < n && s.at(i) == QLatin1Char('\n')) ++i;
    return i;
  }

  // The line is passed without its break, so IsSqlSeparatorLine sees only the line's characters.
  bool IsSeparatorLine(qsizetype i) const { return IsSqlSeparatorLine(s.mid(i, LineEnd(i) - i)); }
  qsizetype MarkSeparatorLine(qsizetype i) {
    // The break before the line stays a break.
    for (qsizetype k = i - 1; k >= 0 && IsBreak(s.at(k)) && k >= i - 2; --k)
      mask.kinds[k] = QLatin1Char(static_cast<char>(TSqlCharKind::KeptBreak));
    // The loop above marks at most the two characters before the line as KeptBreak. Example:
    // "x\r\nGO\r\ny" at i = 3 marks indexes 1 and 2, "GO" at 3 and 4 becomes Protected, indexes 5
    // and 6 become KeptBreak, and 7 is returned.
    const qsizetype end = LineEnd(i);
    Set(i, end, TSqlCharKind::Protected);
    const qsizetype after = BreakEnd(end);
    Set(end, after, TSqlCharKind::KeptBreak);
    return after;
  }

  // A comment is protected; the break that ends a line comment stays a break.
  qsizetype MarkComment(const TSqlSpan& span) {
    Set(span.begin, span.end, TSqlCharKind::Protected);
    // A span starting with "/" is a block comment; "--" and "#" comments are line comments.
    const bool lineComment = s.at(span.begin) != QLatin1Char('/');
    if (!lineComment) return span.end;
    // The break that ends a line comment is kept; at the end of the text BreakEnd adds nothing.
    const qsizetype after = BreakEnd(span.end);
    Set(span.end, after, TSqlCharKind::KeptBreak);
    return after;
  }

  const QString& s;
  const qsizetype n;
  TSqlLexer lexer;
  TSqlCodeMask mask;
};
} // namespace

// "GO" counts only as the whole trimmed line, case ignored, so "GO 5" is not a separator;
// "DELIMITER " only has to begin the line.
bool IsSqlSeparatorLine(const QString& line) {
  const QString trimmed = line.trimmed();
  return trimmed.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0 ||
         trimmed.startsWith(QLatin1String("DELIMITER "), Qt::CaseInsensitive);
}

// White space inside a literal or comment is Protected, so it never counts as removable space.
bool TSqlCodeMask::IsSpaceAt(qsizetype i) const {
  const TSqlCharKind kind = KindAt(i);
  return kind == TSqlCharKind::KeptBreak || (kind == TSqlCharKind::Code && text.at(i).isSpace());
}

// Text and kinds always grow together, which keeps the one-kind-per-character rule.
void TSqlCodeMask::Append(QChar c, TSqlCharKind kind) {
  text.append(c);
  kinds.append(QLatin1Char(static_cast<char>(kind)));
}

void TSqlCodeMask::Append(const QString& s, TSqlCharKind kind) {
  text.append(s);
  kinds.append(QString(s.size(), QLatin1Char(static_cast<char>(kind))));
}

// The range is half-open, [begin, end), taken from both strings of the other mask.
void TSqlCodeMask::AppendRange(const TSqlCodeMask& from, qsizetype begin, qsizetype end) {
  text.append(from.text.mid(begin, end - begin));
  kinds.append(from.kinds.mid(begin, end - begin));
}

// Trimming stops at the first non-space character from each end; protected white space at an edge
// stays.
void TSqlCodeMask::Trim() {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsSpaceAt(begin)) ++begin;
  while (end > begin && IsSpaceAt(end - 1)) --end;
  text = text.mid(begin, end - begin);
  kinds = kinds.mid(begin, end - begin);
}

TSqlCodeMask MarkSqlCode(const QString& text, TEngine engine) { return TMarker(text, engine).Run(); }
