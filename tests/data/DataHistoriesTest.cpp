// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataHistories.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// FilterHistoryEntry keeps only the text after WHERE and joins its lines with single spaces, so
// both "\r\n" and "\n" become one space. A statement with no WHERE gives an empty string.
TEST(DataHistoriesTest, FilterEntryIsTheTextAfterWhereOnOneLine) {
  EXPECT_EQ(FilterHistoryEntry(QStringLiteral("SELECT * FROM `t` WHERE a = 1\r\nAND b = 2\nOR c ORDER BY x")),
            QStringLiteral("a = 1 AND b = 2 OR c ORDER BY x"));
  EXPECT_EQ(FilterHistoryEntry(QStringLiteral("SELECT * FROM `t` ORDER BY x")), QString());
}

TEST(DataHistoriesTest, FilterHistoryNewestFirstWithoutDuplicatesAtMostThirty) {
  QStringList history;
  // Forty adds of f0 to f39 keep only the newest thirty, newest first, so f39 leads and f10 is
  // last. Re-adding f20 moves it to the front without a second copy, and the size stays at thirty.
  for (int i = 0; i < 40; ++i) FilterHistoryAdd(history, QStringLiteral("f%1").arg(i));
  ASSERT_EQ(history.size(), 30);
  EXPECT_EQ(history.first(), QStringLiteral("f39"));
  EXPECT_EQ(history.last(), QStringLiteral("f10"));
  FilterHistoryAdd(history, QStringLiteral("f20"));
  EXPECT_EQ(history.size(), 30);
  EXPECT_EQ(history.first(), QStringLiteral("f20"));
  EXPECT_EQ(history.count(QStringLiteral("f20")), 1);
}

TEST(DataHistoriesTest, ColumnSetsAtMostFiveAndTheAllColumnsEntry) {
  QStringList history;
  // Column sets are capped at five, so after c0 to c6 only c6 down to c2 remain. The all-columns
  // choice is stored as an empty string at the front, which pushes c2 out.
  for (int i = 0; i < 7; ++i) ColumnHistoryAdd(history, QStringLiteral("`c%1`").arg(i), false);
  EXPECT_EQ(history, (QStringList{"`c6`", "`c5`", "`c4`", "`c3`", "`c2`"}));
  ColumnHistoryAdd(history, QString(), true);
  EXPECT_EQ(history, (QStringList{"", "`c6`", "`c5`", "`c4`", "`c3`"}));
  ColumnHistoryAdd(history, QStringLiteral("`c4`"), false);  // the empty first entry goes, c4 moves up
  EXPECT_EQ(history, (QStringList{"`c4`", "`c6`", "`c5`", "`c3`"}));
  // ColumnInSet compares whole comma-separated names, so `b` is not found inside `bb`.
  EXPECT_TRUE(ColumnInSet(QStringLiteral("`a`,`b`"), QStringLiteral("`b`")));
  EXPECT_FALSE(ColumnInSet(QStringLiteral("`a`,`bb`"), QStringLiteral("`b`")));
}

TEST(DataHistoriesTest, FilesRoundTripWithAnEmptyFirstLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sub/t.columns.txt"));
  // WriteHistoryFile succeeds even though the sub folder does not exist yet, and it writes CRLF
  // line ends. The empty first entry is returned only when ReadHistoryFile is passed true.
  ASSERT_TRUE(WriteHistoryFile(path, {QString(), QStringLiteral("`a`,`b`")}));
  EXPECT_EQ(ReadHistoryFile(path, true), (QStringList{"", "`a`,`b`"}));
  EXPECT_EQ(ReadHistoryFile(path), (QStringList{"`a`,`b`"}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\r\n`a`,`b`\r\n"));
  file.close();
  QFile lf(dir.filePath(QStringLiteral("lf.txt")));
  ASSERT_TRUE(lf.open(QIODevice::WriteOnly));
  lf.write("x = 1\ny = 2\n");
  lf.close();
  // Files with LF-only line ends read back into the same lines, and a missing file gives an empty
  // list.
  EXPECT_EQ(ReadHistoryFile(lf.fileName()), (QStringList{"x = 1", "y = 2"}));
  EXPECT_TRUE(ReadHistoryFile(dir.filePath(QStringLiteral("missing.txt"))).isEmpty());
}
}  // namespace
