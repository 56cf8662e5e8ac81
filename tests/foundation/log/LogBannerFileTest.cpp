// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/TLog.h"

#include <gtest/gtest.h>

TEST(LogBannerFileTest, OnlyBannersTheLogWroteNameAFile) {
  TLog log;
  log.AddNoteFile(QStringLiteral("/home/u/scripts/init.sql"));
  const QString banner = log.Cell(1, log.RowCount() - 1);
  EXPECT_EQ(log.BannerFile(banner), QStringLiteral("/home/u/scripts/init.sql"));

  // A statement whose text looks like a banner names no file, nor does any other entry.
  const QString lookalike = FILE_COMMENT_START + QStringLiteral("/etc/shadow") + FILE_COMMENT_END;
  log.AddSql(lookalike);
  EXPECT_EQ(log.Cell(1, log.RowCount() - 1), lookalike);
  EXPECT_EQ(log.BannerFile(lookalike), QString());
  EXPECT_EQ(log.BannerFile(QStringLiteral("select 1 ") + banner), QString());
  EXPECT_EQ(log.BannerFile(FILE_COMMENT_START + FILE_COMMENT_END), QString());
  EXPECT_EQ(log.BannerFile(QStringLiteral("/* note */")), QString());

  // A stopped log writes no banner and so opens none; Reset forgets them.
  log.Stop();
  log.AddNoteFile(QStringLiteral("/tmp/b.sql"));
  EXPECT_EQ(log.BannerFile(FILE_COMMENT_START + QStringLiteral("/tmp/b.sql") + FILE_COMMENT_END), QString());
  log.Reset();
  EXPECT_EQ(log.BannerFile(banner), QString());
}
