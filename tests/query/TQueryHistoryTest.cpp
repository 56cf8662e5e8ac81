// SPDX-License-Identifier: GPL-3.0-or-later
// The statement history of the query tabs: whole statements, newest first, no duplicates,
// at most 30, surviving a reload, and multi-line statements coming back line by line.
#include "query/TQueryHistory.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
const QString kDb = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// Add reports true even for a blank statement, yet a blank is not stored, and adding a statement
// already present moves it to the front instead of listing it twice.
TEST(TQueryHistory, WholeStatementsNewestFirstWithoutDuplicates) {
  TQueryHistory history;
  history.Load(kDb);
  EXPECT_TRUE(history.Items().isEmpty());
  EXPECT_TRUE(history.Add(QStringLiteral("SELECT * FROM a")));
  EXPECT_TRUE(history.Add(QStringLiteral("UPDATE b SET x = 1")));  // no WHERE: still a whole statement
  EXPECT_TRUE(history.Add(QStringLiteral("SELECT * FROM a")));
  EXPECT_TRUE(history.Add(QStringLiteral("  ")));
  EXPECT_EQ(history.Items(), (QStringList{QStringLiteral("SELECT * FROM a"), QStringLiteral("UPDATE b SET x = 1")}));
  // The history file exists on disk as soon as statements have been added.
  EXPECT_TRUE(history.FileName().endsWith(QStringLiteral("/.txt")));
  EXPECT_TRUE(QFile::exists(history.FileName()));

  // A second history loaded for the same connection must read back the same list from the file.
  TQueryHistory reloaded;
  reloaded.Load(kDb);
  EXPECT_EQ(reloaded.Items(), history.Items());
}

// After 35 additions only the newest 30 remain: SELECT 35 first down to SELECT 6.
TEST(TQueryHistory, KeepsThirty) {
  TQueryHistory history;
  history.Load(kDb);
  for (int i = 1; i <= 35; ++i) history.Add(QStringLiteral("SELECT %1").arg(i));
  ASSERT_EQ(history.Items().size(), 30);
  EXPECT_EQ(history.Items().first(), QStringLiteral("SELECT 35"));
  EXPECT_EQ(history.Items().last(), QStringLiteral("SELECT 6"));
}

// Line breaks of any kind come back as tabs after a reload, and ToStatement turns each tab into CR
// LF again.
TEST(TQueryHistory, LinesComeBackAsLines) {
  const QString statement = QStringLiteral("SELECT a -- the key\r\nFROM t\nWHERE b = 1");
  TQueryHistory history;
  history.Load(kDb);
  history.Add(statement);
  TQueryHistory reloaded;
  reloaded.Load(kDb);
  ASSERT_EQ(reloaded.Items().size(), 1);
  EXPECT_EQ(reloaded.Items().first(), QStringLiteral("SELECT a -- the key\tFROM t\tWHERE b = 1"));
  EXPECT_EQ(TQueryHistory::ToStatement(reloaded.Items().first()),
            QStringLiteral("SELECT a -- the key\r\nFROM t\r\nWHERE b = 1"));
}

// With an empty connection id, Add still keeps the statement in memory, but there is no file name
// to save to.
TEST(TQueryHistory, WithoutAConnectionNothingIsSaved) {
  TQueryHistory history;
  history.Load(QString());
  EXPECT_TRUE(history.Add(QStringLiteral("SELECT 1")));
  EXPECT_EQ(history.Items(), QStringList{QStringLiteral("SELECT 1")});
  EXPECT_TRUE(history.FileName().isEmpty());
}
} // namespace
