// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepFolderWalk.h"

#include "catalog/dependencies/DepMasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <functional>

namespace {
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Finds an ASCII word in raw line bytes, letter case ignored: a quick test that lets most
// lines pass without decoding them (an ASCII letter is the same byte in UTF-8 and Latin-1).
class TAsciiFinder {
public:
  explicit TAsciiFinder(const QByteArray& lowerWord)
      : word_(lowerWord), searcher_(word_.cbegin(), word_.cend(), Hash{}, Equal{}) {}
  bool In(const QByteArray& line) const {
    return std::search(line.cbegin(), line.cend(), searcher_) != line.cend();
  }

private:
  struct Hash {
    size_t operator()(char c) const { return std::hash<char>()(AsciiLower(c)); }
  };
  struct Equal {
    bool operator()(char a, char b) const { return AsciiLower(a) == AsciiLower(b); }
  };
  QByteArray word_;
  std::boyer_moore_horspool_searcher<QByteArray::const_iterator, Hash, Equal> searcher_;
};

QString DecodeLine(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return text;
}

bool IsAscii(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}
} // namespace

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
  const TAsciiFinder finder(upperWord.toLatin1().toLower());
  int lines = 0;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    if (line.isEmpty() && file.error() != QFileDevice::NoError) {
      error = path + QStringLiteral(" - ") + file.errorString();
      return std::nullopt;
    }
    if ((!ascii || finder.In(line)) && DepLineHasWord(DecodeLine(line), upperWord)) return true;
    if (++lines % 4096 == 0 && stop.load()) return std::nullopt;
  }
  return false;
}

TDepFolder DepListFolder(const QString& path, const QString& upperWord, const TDepMasks& masks, const std::atomic<bool>& stop) {
  TDepFolder result;
  const QDir dir(path);
  if (path.isEmpty() || !dir.exists()) return result;
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
  for (const QFileInfo& entry : entries) {
    if (stop.load()) {
      result.stopped = true;
      return result;
    }
    if (entry.isDir()) {
      if (!entry.isSymLink()) result.folders << entry.fileName();
      continue;
    }
    const int matches = masks.Matches(entry.fileName());
    if (matches == 0) continue;
    const std::optional<bool> has = DepFileHasWord(entry.filePath(), upperWord, stop, result.error);
    if (!has) {
      result.stopped = result.error.isEmpty();
      return result;
    }
    for (int i = 0; *has && i < matches; ++i) result.files << entry.fileName();
  }
  return result;
}
