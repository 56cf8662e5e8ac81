// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/PostgresScript.h"

#include "foundation/sql/SqlLexer.h"

#include <QStringList>

namespace {
// PostgreSQL's identifier characters: letters, digits, "_", "$" and every byte of a
// multi-byte character (the text is the file's bytes read one a character).
bool WordChar(QChar c) {
  const char16_t u = c.unicode();
  return u >= 0x80 || (u < 0x80 && c.isLetterOrNumber()) || u == '_' || u == '$';
}

bool IsBlank(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
}

// What is known of the statement being read.
struct TStatement {
  qsizetype start = -1;  // -1: between statements
  int line = 0;
  int parenDepth = 0;
  int beginDepth = 0;  // BEGIN ... END of a CREATE FUNCTION or PROCEDURE body
  QStringList head;    // its first four words, in lower case
  int words = 0;
  QString previousWord;
  bool copyIn = false;

  bool CreatesRoutine() const {
    const auto routineWord = [](const QString& w) { return w == QLatin1String("function") || w == QLatin1String("procedure"); };
    if (head.size() < 2 || head.at(0) != QLatin1String("create")) return false;
    if (routineWord(head.at(1))) return true;
    return head.size() >= 4 && head.at(1) == QLatin1String("or") && head.at(2) == QLatin1String("replace") && routineWord(head.at(3));
  }
};

class TReader {
public:
  explicit TReader(const QByteArray& bytes) : bytes_(bytes), text_(QString::fromLatin1(bytes)), lexer_(text_, TEngine::Postgres) {}

  TPostgresScript Read();

private:
  // The line (from 1) of `pos`; positions are asked for in increasing order.
  int LineOf(qsizetype pos);
  // The end of the line that holds `pos` (its "\n", or the text's end).
  qsizetype LineEnd(qsizetype pos) const;
  // A backslash at `pos` in code: a dump's "\restrict" or "\unrestrict" line between
  // statements is passed over (true, `pos` after it); any other is the refusal.
  bool PassMetaCommand(qsizetype& pos, bool betweenStatements);
  void OnWord(const QString& word);
  void EndStatement(qsizetype end);
  // The rows after a COPY statement that ended at `pos`; returns where reading goes on.
  qsizetype ReadRows(qsizetype pos, TPostgresScriptStep& step) const;

  const QByteArray& bytes_;
  const QString text_;
  TSqlLexer lexer_;
  TStatement st_;
  TPostgresScript script_;
  qsizetype linePos_ = 0;
  int line_ = 1;
};

int TReader::LineOf(qsizetype pos) {
  for (; linePos_ < pos; ++linePos_)
    if (bytes_.at(linePos_) == '\n') ++line_;
  return line_;
}

qsizetype TReader::LineEnd(qsizetype pos) const {
  const qsizetype lf = bytes_.indexOf('\n', pos);
  return lf < 0 ? bytes_.size() : lf;
}

bool TReader::PassMetaCommand(qsizetype& pos, bool betweenStatements) {
  qsizetype end = pos + 1;
  while (end < text_.size() && !IsBlank(text_.at(end)) && end - pos < 40) ++end;
  const QString command = text_.mid(pos, end - pos);
  const qsizetype lineStart = bytes_.lastIndexOf('\n', pos) + 1;
  const bool aloneOnLine = text_.mid(lineStart, pos - lineStart).trimmed().isEmpty();
  if (betweenStatements && aloneOnLine && (command == QLatin1String("\\restrict") || command == QLatin1String("\\unrestrict"))) {
    pos = LineEnd(pos);
    return true;
  }
  script_.error = QStringLiteral("Line %1: %2 is a command of the psql client, not SQL. Nothing of the file was run.")
                      .arg(LineOf(pos))
                      .arg(QString::fromUtf8(bytes_.mid(pos, end - pos)));
  return false;
}

void TReader::OnWord(const QString& word) {
  const QString w = word.toLower();
  if (st_.words < 4 && st_.parenDepth == 0) st_.head << w;
  ++st_.words;
  if (st_.parenDepth == 0) {
    if (st_.head.value(0) == QLatin1String("copy") && st_.previousWord == QLatin1String("from") && w == QLatin1String("stdin"))
      st_.copyIn = true;
    if (st_.CreatesRoutine()) {
      if (w == QLatin1String("begin")) {
        ++st_.beginDepth;
      } else if (w == QLatin1String("case")) {
        // CASE ends with END too; it only counts inside a body.
        if (st_.beginDepth > 0) ++st_.beginDepth;
      } else if (w == QLatin1String("end")) {
        if (st_.beginDepth > 0) --st_.beginDepth;
      }
    }
  }
  st_.previousWord = w;
}

void TReader::EndStatement(qsizetype end) {
  while (end > st_.start && IsBlank(text_.at(end - 1))) --end;
  TPostgresScriptStep step;
  step.statement = bytes_.mid(st_.start, end - st_.start);
  step.copyIn = st_.copyIn;
  step.line = st_.line;
  script_.steps << step;
  st_ = TStatement();
}

qsizetype TReader::ReadRows(qsizetype pos, TPostgresScriptStep& step) const {
  // The rows start on the line after the statement's.
  const qsizetype first = qMin(LineEnd(pos) + 1, bytes_.size());
  qsizetype p = first;
  while (p < bytes_.size()) {
    const qsizetype end = LineEnd(p);
    qsizetype contentEnd = end;
    if (contentEnd > p && bytes_.at(contentEnd - 1) == '\r') --contentEnd;
    if (contentEnd - p == 2 && bytes_.at(p) == '\\' && bytes_.at(p + 1) == '.') {
      step.rows = bytes_.mid(first, p - first);
      return qMin(end + 1, bytes_.size());
    }
    p = end + 1;
  }
  step.rows = bytes_.mid(first);
  return bytes_.size();
}

TPostgresScript TReader::Read() {
  const qsizetype n = text_.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text_.at(i);
    if (st_.start < 0) {
      if (IsBlank(c) || c == QLatin1Char(';')) {
        ++i;
        continue;
      }
      if (c == QLatin1Char('\\')) {
        if (!PassMetaCommand(i, true)) return {{}, script_.error};
        continue;
      }
      const TSqlSpan span = lexer_.SpanAt(i);
      if (span.kind == TSqlSpanKind::Comment) {
        i = span.end;
        continue;
      }
      st_.start = i;
      st_.line = LineOf(i);
    }
    const TSqlSpan span = lexer_.SpanAt(i);
    if (span.kind != TSqlSpanKind::Code) {
      i = span.end;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      PassMetaCommand(i, false);
      return {{}, script_.error};
    }
    if (WordChar(c)) {
      qsizetype end = i + 1;
      while (end < n && WordChar(text_.at(end))) ++end;
      OnWord(text_.mid(i, end - i));
      i = end;
      continue;
    }
    if (c == QLatin1Char('(')) {
      ++st_.parenDepth;
    } else if (c == QLatin1Char(')')) {
      if (st_.parenDepth > 0) --st_.parenDepth;
    } else if (c == QLatin1Char(';') && st_.parenDepth == 0 && st_.beginDepth == 0) {
      const bool copyIn = st_.copyIn;
      EndStatement(i + 1);
      i = copyIn ? ReadRows(i, script_.steps.last()) : i + 1;
      continue;
    }
    ++i;
  }
  if (st_.start >= 0) {
    const bool copyIn = st_.copyIn;
    EndStatement(n);
    if (copyIn) script_.steps.last().rows.clear();
  }
  return script_;
}
} // namespace

TPostgresScript ReadPostgresScript(const QByteArray& bytes) { return TReader(bytes).Read(); }
