// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlScript.h"

namespace {
// Holds the script's notion of a blank: under Ascii only ASCII whitespace, under Unicode anything
// QChar::isSpace accepts.
class TBlanks {
public:
  explicit TBlanks(TScriptBlanks kind) : kind_(kind) {}

  bool IsBlank(QChar c) const { return (kind_ == TScriptBlanks::Unicode || c.unicode() < 0x80) && c.isSpace(); }
  // Trimming also drops controls below 0x20, but HasText tests IsBlank only, so a line holding
  // just a control character still counts as text.
  bool IsBlankOrControl(QChar c) const { return IsBlank(c) || c.unicode() < 0x20; }

  QStringView Trim(QStringView s) const {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlankOrControl(s.at(b))) ++b;
    while (e > b && IsBlankOrControl(s.at(e - 1))) --e;
    return s.sliced(b, e - b);
  }

  // The end of s.sliced(start, end - start) with blanks and controls on the right dropped.
  qsizetype TrimmedEnd(QStringView s, qsizetype start, qsizetype end) const {
    while (end > start && IsBlankOrControl(s.at(end - 1))) --end;
    return end;
  }

  bool HasText(QStringView s, const TScriptBatch& lines) const {
    for (const TScriptLine& line : lines) {
      for (qsizetype i = line.start; i < line.end; ++i)
        if (!IsBlank(s.at(i))) return true;
    }
    return false;
  }

private:
  TScriptBlanks kind_;
};

// A "--" comment after the word is cut off and the rest trimmed again, so "go -- next" counts. The
// match ignores case and must cover the whole remaining line.
bool IsGoTest(QStringView trimmed, const TBlanks& b) {
  const qsizetype comment = trimmed.indexOf(QLatin1String("--"));
  if (comment >= 0) trimmed = b.Trim(trimmed.left(comment));
  return trimmed.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0;
}

bool IsDelimiterLine(QStringView l) {
  // The input is already trimmed. "DELIMITER" must stand alone or be followed by a space or tab,
  // so "DELIMITER$$" is not a delimiter line.
  if (l.size() < 9 || l.left(9).compare(QLatin1String("DELIMITER"), Qt::CaseInsensitive) != 0) return false;
  return l.size() == 9 || l.at(9) == QLatin1Char(' ') || l.at(9) == QLatin1Char('\t');
}

// Calls take(start, end) for every line of the script (CR LF, LF and CR alone end a line).
template <typename Take>
void ForEachLine(QStringView script, Take take) {
  qsizetype start = 0;
  const qsizetype n = script.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = script.at(i);
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    take(start, i);
    // A CR directly followed by LF is one break, while a CR or LF alone each end a line, so
    // "a\r\rb" gives the lines "a", "" and "b".
    if (c == QLatin1Char('\r') && i + 1 < n && script.at(i + 1) == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // A last line without a break is still taken, but a script that ends in a break yields no empty
  // last line.
  if (start < n) take(start, n);
}
} // namespace

bool IsGoLine(QStringView line, TScriptBlanks blanks) {
  const TBlanks b(blanks);
  return IsGoTest(b.Trim(line), b);
}

QStringList SqlScriptLines(const QString& script) {
  QStringList lines;
  ForEachLine(script, [&](qsizetype start, qsizetype end) { lines << script.mid(start, end - start); });
  return lines;
}

QList<TScriptBatch> SqlScriptBatches(QStringView script, TScriptBlanks blanks) {
  const TBlanks b(blanks);
  QList<TScriptBatch> batches;
  TScriptBatch pending;
  // With ";" as the delimiter, no line ends a batch by itself; only GO lines, DELIMITER lines and
  // the script's end split batches until a DELIMITER line switches to another mark.
  QString delimiter = QStringLiteral(";");
  bool customDelimiter = false;

  // A batch with nothing but blanks is dropped, so two GO lines in a row give no empty batch.
  auto runPending = [&]() {
    if (b.HasText(script, pending)) batches << pending;
    pending.clear();
  };

  ForEachLine(script, [&](qsizetype start, qsizetype end) {
    const QStringView l = b.Trim(script.sliced(start, end - start));
    if (IsDelimiterLine(l)) {
      runPending();
      // The delimiter is the trimmed rest of the line: "DELIMITER //" sets "//", and a bare
      // "DELIMITER" falls back to ";".
      delimiter = b.Trim(l.mid(9)).toString();
      customDelimiter = !delimiter.isEmpty() && delimiter != QLatin1String(";");
      if (delimiter.isEmpty()) delimiter = QStringLiteral(";");
    } else if (IsGoTest(l, b)) {
      runPending();
    } else {
      pending << TScriptLine{start, end};
      if (customDelimiter && l.endsWith(delimiter)) {
        // For "END //  " with "//", TrimmedEnd stops after "//"; subtracting 2 and trimming again
        // leaves the line ending right after "END".
        const qsizetype beforeDelimiter = b.TrimmedEnd(script, start, end) - delimiter.size();
        pending.last().end = b.TrimmedEnd(script, start, beforeDelimiter);
        runPending();
      }
    }
  });
  // Lines after the last separator form the final batch, if they hold text.
  runPending();
  return batches;
}

QStringList SplitSqlScript(const QString& script) {
  QStringList batches;
  for (const TScriptBatch& batch : SqlScriptBatches(script)) {
    QStringList lines;
    for (const TScriptLine& line : batch) lines << script.mid(line.start, line.end - line.start);
    // A batch's lines are joined with CR LF, whatever breaks the script itself used.
    batches << lines.join(QLatin1String("\r\n"));
  }
  return batches;
}

QList<QByteArray> SplitSqlScriptBytes(const QByteArray& script) {
  // Latin-1 gives one character per byte, so the places found are the bytes' places.
  const QString latin1 = QString::fromLatin1(script);
  QList<QByteArray> batches;
  for (const TScriptBatch& batch : SqlScriptBatches(latin1, TScriptBlanks::Ascii)) {
    // Every kept batch has a line with text, so first and last exist. The byte batch is one slice
    // from its first line's start to its last line's end, so its own line breaks stay as they
    // were.
    const qsizetype start = batch.first().start;
    batches << script.mid(start, batch.last().end - start);
  }
  return batches;
}
