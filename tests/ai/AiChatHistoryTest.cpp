// SPDX-License-Identifier: GPL-3.0-or-later
// The chat history files: what a save writes comes back whole after a restart, and a save
// that runs out of space keeps the earlier file.
#include "ai/AiChatHistory.h"

#include "support/FileSizeLimit.h"
#include "support/TestText.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Saves a chat list into a temporary directory and loads it back. ChatListOf gives the new-chat
// entry plus one chat, so a load returns two entries with the saved chat at index 1. A title's CR
// LF, LF and CR each become one space, while the transcript keeps its line breaks. A
// TFileSizeLimit scope of 256 bytes makes a 4000-character save fail, and the check afterwards
// expects the earlier 1.txt byte for byte and no leftover files, hidden ones included.
TAiChatList ChatListOf(const QString& title, const QString& transcript) {
  TAiChatList list;
  list.AppendChat({QStringLiteral("{CHAT-1}"), title, transcript});
  return list;
}

TEST(AiChatHistoryTest, ATitleWithLineBreaksComesBackOnOneLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString transcript = QStringLiteral("user: Orders by month\r\nand by year\r\nassistant: Here they are");
  ASSERT_TRUE(SaveChatHistory(ChatListOf(QStringLiteral("Orders by month\r\nand by year\nand\rby day"), transcript), dir.path()));
  TAiChatList loaded;
  LoadChatHistory(loaded, dir.path());
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Entries()[1].id, QStringLiteral("{CHAT-1}"));
  EXPECT_EQ(loaded.Entries()[1].title, QStringLiteral("Orders by month and by year and by day"));
  EXPECT_EQ(loaded.Entries()[1].transcript, transcript);
}

TEST(AiChatHistoryTest, ASaveWithoutSpaceKeepsTheEarlierFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(SaveChatHistory(ChatListOf(QStringLiteral("short"), QStringLiteral("user: hi")), dir.path()));
  const QString file = QDir(dir.path()).filePath(QStringLiteral("1.txt"));
  const QByteArray before = ReadAllOrMissing(file);
  ASSERT_LT(before.size(), 256);
  bool saved = true;
  {
    const TFileSizeLimit full(256);
    ASSERT_TRUE(full.Active());
    saved = SaveChatHistory(ChatListOf(QStringLiteral("long"), QString(4000, QLatin1Char('x'))), dir.path());
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadAllOrMissing(file), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1.txt")});
}
}  // namespace
