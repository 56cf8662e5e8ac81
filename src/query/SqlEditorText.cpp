// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SqlEditorText.h"

#include <algorithm>

namespace {
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

const QString kCrLfPiece = QStringLiteral("'#$D#$A'");
const QString kLfPiece = QStringLiteral("'#$A'");

// The inside of a quoted literal of program source with its line-break pieces and doubled
// quotes decoded; false when a lone quote shows it is not one literal.
bool DecodeLiteralBody(const QString& body, QString& decoded) {
  // Characters other than a quote are copied. At a quote, the CR LF piece is tried first, then the
  // LF piece (both become CR LF), then a doubled quote; a lone quote fails.
  decoded.clear();
  qsizetype i = 0;
  while (i < body.size()) {
    if (body.at(i) != QLatin1Char('\'')) {
      decoded += body.at(i++);
    } else if (body.mid(i, kCrLfPiece.size()) == kCrLfPiece) {
      decoded += QLatin1String("\r\n");
      i += kCrLfPiece.size();
    } else if (body.mid(i, kLfPiece.size()) == kLfPiece) {
      decoded += QLatin1String("\r\n");
      i += kLfPiece.size();
    } else if (body.mid(i, 2) == QLatin1String("''")) {
      decoded += QLatin1Char('\'');
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}
} // namespace

QString ToCrLf(const QString& text) {
  const QStringView view(text);
  QString out;
  // A little extra space (one part in 32) is reserved, because CR or LF alone grows by a
  // character.
  out.reserve(text.size() + text.size() / 32);
  qsizetype from = 0;  // the start of the text not copied yet
  for (qsizetype i = 0; i < view.size(); ++i) {
    const QChar c = view[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    out += view.mid(from, i - from);
    out += QLatin1String("\r\n");
    // CR LF is consumed as one break, so it is not written twice.
    if (c == QLatin1Char('\r') && i + 1 < view.size() && view[i + 1] == QLatin1Char('\n')) ++i;
    from = i + 1;
  }
  // from stays 0 only when no break was found, so the input is returned unchanged.
  if (from == 0) return text;  // no break: the text shares its data
  out += view.mid(from);
  return out;
}

QString EditorTextFrom(const QString& text) { return ToCrLf(text); }

QString WordLeftOf(const QString& line, int column) {
  // The column is clamped to [0, line size], e.g. "SELECT cu" at column 9 gives "cu", and a
  // negative column gives "".
  qsizetype end = std::min<qsizetype>(std::max(column, 0), line.size());
  qsizetype start = end;
  while (start > 0 && IsWordChar(line.at(start - 1))) --start;
  return line.mid(start, end - start);
}

QVector<int> LinesContaining(const QString& text, const QString& needle) {
  QVector<int> lines;
  if (needle.isEmpty()) return lines;
  int line = 0;
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start <= n) {
    qsizetype end = start;
    while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n')) ++end;
    if (QStringView(text).mid(start, end - start).contains(needle, Qt::CaseInsensitive)) lines << line;
    if (end >= n) break;
    // CR LF counts as one break, so it is not counted as two lines.
    start = end + ((text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n')) ? 2 : 1);
    ++line;
  }
  return lines;
}

QString RepairPastedCode(const QString& text) {
  const QString trimmed = text.trimmed();
  // The untrimmed text must begin with a quote, while trailing blanks are allowed; size > 2
  // excludes "''". Example: 'SELECT 1'#$D#$A'FROM t' becomes "SELECT 1\r\nFROM t".
  if (text.startsWith(QLatin1Char('\'')) && trimmed.size() > 2 && trimmed.endsWith(QLatin1Char('\''))) {
    QString decoded;
    if (DecodeLiteralBody(trimmed.mid(1, trimmed.size() - 2), decoded)) return ToCrLf(decoded);
  }
  // Text that is not one decodable literal keeps its characters; only its line breaks become CR
  // LF.
  return ToCrLf(text);
}
