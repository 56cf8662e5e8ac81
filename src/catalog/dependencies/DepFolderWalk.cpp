// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepFolderWalk.h"

#include "catalog/dependencies/DepMasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {
// Letters, digits and "_" are word characters, so "ORDERS" inside "ORDERS_X" or "XORDERS" is not a
// whole word.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Each line decides on its own: a line with an invalid UTF-8 sequence is read as Latin-1 while its
// neighbours may still be UTF-8.
QString DecodeLine(QByteArrayView bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return text;
}

// Blocks of this size are read at once; a line cut by a block's end waits for the next one.
constexpr qint64 kBlock = 1 << 20;

// Searches whole lines of raw bytes for the word. An ASCII word is looked for in the bytes
// first, letter case ignored (an ASCII letter is the same byte in UTF-8 and in Latin-1, and
// no other byte folds to one), so only lines that hold it are decoded and checked.
bool LinesHaveWord(QByteArrayView lines, const QString& upperWord, bool ascii, const QByteArray& latinWord) {
  qsizetype from = 0;
  while (from < lines.size()) {
    // For a non-ASCII word no byte search is possible, so `hit` is the start of the next line and
    // every line is decoded in turn.
    qsizetype hit = from;
    if (ascii) {
      hit = QLatin1StringView(lines.data(), lines.size()).indexOf(QLatin1StringView(latinWord), from, Qt::CaseInsensitive);
      if (hit < 0) return false;
    }
    // The line around the hit runs from just after the previous LF to the next LF, or to the end
    // of the view for a last line without one.
    const qsizetype begin = hit == 0 ? 0 : lines.lastIndexOf('\n', hit - 1) + 1;
    qsizetype end = lines.indexOf('\n', hit);
    if (end < 0) end = lines.size();
    if (DepLineHasWord(DecodeLine(lines.sliced(begin, end - begin)), upperWord)) return true;
    // A hit that is not a whole word still checks the rest of that line, and the search then goes
    // on after it.
    from = end + 1;
  }
  return false;
}

bool IsAscii(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}
} // namespace

// Each case-insensitive hit is tested for word boundaries, and the search goes on one character
// later. Example: "ORDER" in "orders order" is rejected at 0, where "s" follows, and accepted at
// 7, where the line ends.
bool DepLineHasWord(QStringView line, const QString& upperWord) {
  if (upperWord.isEmpty()) return false;
  qsizetype from = 0;
  while (true) {
    const qsizetype hit = line.indexOf(upperWord, from, Qt::CaseInsensitive);
    if (hit < 0) return false;
    const qsizetype end = hit + upperWord.size();
    if ((hit == 0 || !IsWordChar(line.at(hit - 1))) && (end >= line.size() || !IsWordChar(line.at(end)))) return true;
    from = hit + 1;
  }
}

std::optional<bool> DepFileHasWord(const QString& path, const QString& upperWord, const std::atomic<bool>& stop,
                                   QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = path + QStringLiteral(" - ") + file.errorString();
    return std::nullopt;
  }
  const bool ascii = IsAscii(upperWord);
  const QByteArray latinWord = upperWord.toLatin1();
  // `carry` holds the bytes after the last LF of the data read so far: a line not yet complete.
  QByteArray carry;
  while (true) {
    if (stop.load()) return std::nullopt;
    const QByteArray block = file.read(kBlock);
    // An empty read is either a read failure, when the file reports an error, or the end of the
    // file.
    if (block.isEmpty() && file.error() != QFileDevice::NoError) {
      error = path + QStringLiteral(" - ") + file.errorString();
      return std::nullopt;
    }
    // At the end, the carry is the last line, which has no LF.
    if (block.isEmpty()) return !carry.isEmpty() && LinesHaveWord(carry, upperWord, ascii, latinWord);
    const QByteArray data = carry.isEmpty() ? block : carry + block;
    // `cut` is one past the last LF, or 0 when the data has none; then nothing is searched and the
    // whole block waits in the carry, so a line longer than a block grows it until an LF or the
    // end.
    const qsizetype cut = data.lastIndexOf('\n') + 1;
    if (LinesHaveWord(QByteArrayView(data).first(cut), upperWord, ascii, latinWord)) return true;
    carry = data.mid(cut);
  }
}

TDepFolder DepListFolder(const QString& path, const QString& upperWord, const TDepMasks& masks, const std::atomic<bool>& stop) {
  TDepFolder result;
  const QDir dir(path);
  if (path.isEmpty() || !dir.exists()) return result;
  // Sub-folders come first, then files, each sorted by name; hidden entries are listed too.
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
  for (const QFileInfo& entry : entries) {
    if (stop.load()) {
      result.stopped = true;
      return result;
    }
    if (entry.isDir()) {
      // A link to a folder is left out altogether rather than listed.
      if (!entry.isSymLink()) result.folders << entry.fileName();
      continue;
    }
    const int matches = masks.Matches(entry.fileName());
    // Files that match no mask are never opened.
    if (matches == 0) continue;
    const std::optional<bool> has = DepFileHasWord(entry.filePath(), upperWord, stop, result.error);
    if (!has) {
      // No answer means either a read failure, with `error` set, or a stop, with `error` empty;
      // either way the listing ends with what was gathered so far.
      result.stopped = result.error.isEmpty();
      return result;
    }
    // A file that holds the word is listed once per mask it matches.
    for (int i = 0; *has && i < matches; ++i) result.files << entry.fileName();
  }
  return result;
}
