// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiChatHistory.h"

#include "ai/TChatMessage.h"
#include "foundation/config/TConf.h"
#include "foundation/files/Files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The file number is the list position, so position 3 in folder F is F/3.txt.
QString FileOf(const QString& folder, int number) {
  return QDir(folder).filePath(QString::number(number) + QStringLiteral(".txt"));
}

// The lines of a text; a line break at the very end starts no further line.
QStringList LinesOf(QString text) {
  // CR LF pairs become LF before the split, so no line keeps a trailing CR; a lone CR stays inside
  // its line.
  text.replace(kCrLf, QStringLiteral("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  // Only one trailing empty piece is dropped. For example, "id\r\nt\r\nx\r\n\r\n" gives "id", "t",
  // "x", "".
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The title as the file's one line: each run of line breaks becomes one blank.
QString OneLine(const QString& title) {
  // Compiled once. It matches runs of CR, LF and the Unicode line and paragraph separators, so
  // "a\r\n\r\nb" becomes "a b".
  static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
  return QString(title).replace(breaks, QStringLiteral(" "));
}
}  // namespace

QString AiHistoryDirectory() {
  const QString folder = QDir(TConf::GetAppData()).filePath(QStringLiteral("ai/history"));
  QDir().mkpath(folder);
  return folder;
}

QString ChatTranscript(const std::vector<std::unique_ptr<TChatMessage>>& messages, const TChatMessage* skip) {
  QString transcript;
  for (const auto& message : messages) {
    // Messages are skipped by pointer identity; a null `skip` leaves out nothing.
    if (message.get() == skip) continue;
    QStringList blocks;
    for (const auto& block : message->FBlocks) blocks << block->GetFormattedOutput();
    transcript += message->FRole + QStringLiteral(": ") + blocks.join(kCrLf) + kCrLf;
  }
  return transcript;
}

bool SaveChatHistory(const TAiChatList& list, const QString& folder) {
  bool saved = true;
  // Starts at 1, so the new-chat entry is never written. A failed file does not stop the loop; it
  // only makes the result false.
  for (int i = 1; i < list.Count(); ++i) {
    const TAiChatEntry& entry = list.Entries()[static_cast<size_t>(i)];
    QSaveFile file(FileOf(folder, i));
    // When the transcript already ends in CR LF (as ChatTranscript's output does), the file ends
    // with an empty line. On loading, LinesOf drops one trailing empty piece and the join restores
    // the transcript exactly: "u: hi\r\n" comes back as "u: hi\r\n".
    const QByteArray bytes = (entry.id + kCrLf + OneLine(entry.title) + kCrLf + entry.transcript + kCrLf).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || !CommitWhole(file, bytes)) saved = false;
  }
  return saved;
}

void LoadChatHistory(TAiChatList& list, const QString& folder) {
  // Reading stops at the first number that cannot be opened, so any file after a gap is not read.
  // A short file gives empty identifier or title fields through value(). Entries are appended, not
  // replacing what the list holds.
  for (int number = 1;; ++number) {
    QFile file(FileOf(folder, number));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QStringList lines = LinesOf(QString::fromUtf8(file.readAll()));
    TAiChatEntry entry;
    entry.id = lines.value(0);
    entry.title = lines.value(1);
    entry.transcript = lines.mid(2).join(kCrLf);
    list.AppendChat(entry);
  }
}
