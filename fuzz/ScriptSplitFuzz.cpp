// SPDX-License-Identifier: GPL-3.0-or-later
// The script splitter: every line of a script is either a "GO"/"DELIMITER" line (a GO line
// may end in a "--" comment), a blank
// line outside any statement, or sent in exactly one batch, in script order; a batch ends
// only at such a line, at a line that ends with the custom delimiter, or at the script's
// end; only the custom delimiter (and blanks around it) is cut from a line. The byte form
// cuts the same batches out of the file's own bytes.
#include "FuzzSupport.h"
#include "foundation/sql/SqlScript.h"

#include <QList>

namespace {
struct TLine {
  qsizetype start = 0;
  qsizetype end = 0;
};

// The script's lines as the splitter documents them: CR LF, LF and CR alone end a line.
QList<TLine> Lines(QStringView s) {
  QList<TLine> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'\r' && s[i] != u'\n') continue;
    lines << TLine{start, i};
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < s.size()) lines << TLine{start, s.size()};
  return lines;
}

class TOracle {
public:
  TOracle(QStringView script, TScriptBlanks blanks) : s_(script), ascii_(blanks == TScriptBlanks::Ascii) {}

  bool Blank(QChar c) const { return (!ascii_ || c.unicode() < 0x80) && c.isSpace(); }
  bool BlankOrControl(QChar c) const { return Blank(c) || c.unicode() < 0x20; }
  QStringView Trim(QStringView v) const {
    while (!v.isEmpty() && BlankOrControl(v.front())) v = v.sliced(1);
    while (!v.isEmpty() && BlankOrControl(v.back())) v.chop(1);
    return v;
  }
  bool AllBlank(QStringView v) const {
    for (const QChar c : v)
      if (!Blank(c)) return false;
    return true;
  }
  // "GO", perhaps followed by a "--" comment.
  bool IsGo(QStringView t) const {
    const qsizetype comment = t.indexOf(u"--");
    if (comment >= 0) t = Trim(t.left(comment));
    return t.compare(u"GO", Qt::CaseInsensitive) == 0;
  }
  static bool IsDelimiter(QStringView t) {
    return t.size() >= 9 && t.left(9).compare(u"DELIMITER", Qt::CaseInsensitive) == 0 &&
           (t.size() == 9 || t[9] == u' ' || t[9] == u'\t');
  }

  void Check(const QList<TScriptBatch>& batches) const {
    const QList<TLine> lines = Lines(s_);
    // The delimiter in force on each line: set by the last DELIMITER line above it.
    QStringList delimiter(lines.size());
    QString current = QStringLiteral(";");
    for (qsizetype j = 0; j < lines.size(); ++j) {
      const QStringView t = Trim(Line(lines[j]));
      if (IsDelimiter(t)) {
        current = Trim(t.mid(9)).toString();
        if (current.isEmpty()) current = QStringLiteral(";");
      }
      delimiter[j] = current;
    }
    QList<int> batchOf(lines.size(), -1);
    qsizetype next = 0;  // the first line not yet seen
    for (int b = 0; b < batches.size(); ++b) {
      const TScriptBatch& batch = batches[b];
      FuzzCheck(!batch.isEmpty(), QStringLiteral("an empty batch"));
      bool text = false;
      for (qsizetype k = 0; k < batch.size(); ++k) {
        const TScriptLine& piece = batch[k];
        qsizetype j = next;
        while (j < lines.size() && lines[j].start != piece.start) ++j;
        FuzzCheck(j < lines.size(), QStringLiteral("batch %1 holds a line that is not the start of a script line, or is "
                                                   "out of order").arg(b));
        FuzzCheck(k == 0 || j == next, QStringLiteral("batch %1 skips a line").arg(b));
        FuzzCheck(piece.end <= lines[j].end && piece.end >= piece.start, QStringLiteral("batch %1 reaches past its line").arg(b));
        const QStringView t = Trim(Line(lines[j]));
        FuzzCheck(!IsGo(t) && !IsDelimiter(t), QStringLiteral("batch %1 holds a GO or DELIMITER line").arg(b));
        const bool custom = delimiter[j] != QLatin1String(";");
        const bool endsBatch = custom && t.endsWith(delimiter[j]);
        FuzzCheck(!endsBatch || k == batch.size() - 1,
                  QStringLiteral("batch %1 goes on after a line that ends with the delimiter").arg(b));
        const QStringView cut = s_.sliced(piece.end, lines[j].end - piece.end);
        if (endsBatch) {
          FuzzCheck(Trim(cut) == delimiter[j],
                    QStringLiteral("batch %1: not just the delimiter was cut from its last line").arg(b));
        } else {
          FuzzCheck(cut.isEmpty(), QStringLiteral("batch %1: a line lost characters").arg(b));
        }
        text = text || !AllBlank(s_.sliced(piece.start, piece.end - piece.start));
        batchOf[j] = b;
        next = j + 1;
      }
      FuzzCheck(text, QStringLiteral("batch %1 holds nothing but blanks").arg(b));
      // A batch ends at a GO/DELIMITER line, at the delimiter or at the end of the script.
      const qsizetype last = next - 1;
      const bool cutByDelimiter = batch.last().end < lines[last].end ||
                                  (delimiter[last] != QLatin1String(";") && Trim(Line(lines[last])).endsWith(delimiter[last]));
      if (!cutByDelimiter && next < lines.size()) {
        const QStringView t = Trim(Line(lines[next]));
        FuzzCheck(IsGo(t) || IsDelimiter(t), QStringLiteral("batch %1 ends in the middle of a statement").arg(b));
      }
    }
    // Nothing dropped: every line outside the batches is a GO/DELIMITER line or holds
    // nothing but blanks and a custom delimiter.
    for (qsizetype j = 0; j < lines.size(); ++j) {
      if (batchOf[j] >= 0) continue;
      const QStringView t = Trim(Line(lines[j]));
      const bool emptyStatement = delimiter[j] != QLatin1String(";") && t == delimiter[j];
      FuzzCheck(IsGo(t) || IsDelimiter(t) || AllBlank(Line(lines[j])) || emptyStatement,
                QStringLiteral("line %1 was dropped: %2").arg(j + 1).arg(FuzzShow(Line(lines[j]).toString())));
    }
  }

private:
  QStringView Line(const TLine& l) const { return s_.sliced(l.start, l.end - l.start); }

  QStringView s_;
  bool ascii_;
};

QString Show(const QStringList& batches) {
  QString shown;
  for (const QString& b : batches) shown += QStringLiteral("  batch: %1\n").arg(FuzzShow(b));
  return shown;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const QString script = QString::fromUtf8(bytes);
  const QList<TScriptBatch> batches = SqlScriptBatches(script);
  const QStringList texts = SplitSqlScript(script);
  FuzzContext(QStringLiteral("script: %1\n%2").arg(FuzzShow(script), Show(texts)));
  FuzzCheck(texts.size() == batches.size(), QStringLiteral("SplitSqlScript and SqlScriptBatches differ"));
  for (qsizetype b = 0; b < batches.size(); ++b) {
    QStringList lines;
    for (const TScriptLine& l : batches[b]) lines << script.mid(l.start, l.end - l.start);
    FuzzCheck(texts[b] == lines.join(QLatin1String("\r\n")), QStringLiteral("batch text differs from its lines"));
  }
  TOracle(script, TScriptBlanks::Unicode).Check(batches);

  // The bytes: the same batches over the bytes read as Latin-1, each one stretch of the file.
  const QString latin1 = QString::fromLatin1(bytes);
  const QList<TScriptBatch> byteBatches = SqlScriptBatches(latin1, TScriptBlanks::Ascii);
  TOracle(latin1, TScriptBlanks::Ascii).Check(byteBatches);
  const QList<QByteArray> pieces = SplitSqlScriptBytes(bytes);
  FuzzCheck(pieces.size() == byteBatches.size(), QStringLiteral("SplitSqlScriptBytes lost or added a batch"));
  for (qsizetype b = 0; b < pieces.size(); ++b) {
    const qsizetype start = byteBatches[b].first().start;
    FuzzCheck(pieces[b] == bytes.mid(start, byteBatches[b].last().end - start),
              QStringLiteral("byte batch %1 is not its stretch of the file").arg(b));
  }
  return 0;
}
