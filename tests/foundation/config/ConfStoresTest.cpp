// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/ConfStores.h"

#include "foundation/files/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Checks that both the main store and the parameter store resolve inside AppDataPath, that
// OpenConfStores creates both files on disk, and that the main store is marked private.
TEST(ConfStoresTest, StoresLiveInTheApplicationDataFolder) {
  const QString home = AppDataPath();
  EXPECT_EQ(TConf::GetAppData(), home);
  EXPECT_EQ(conf().GetFileName(), QDir(home).filePath(QStringLiteral("kestrel.ini")));
  EXPECT_EQ(ParameterConf().GetFileName(), QDir(home).filePath(QStringLiteral("params.ini")));
  EXPECT_TRUE(OpenConfStores());
  EXPECT_TRUE(QFile::exists(conf().GetFileName()));
  EXPECT_TRUE(QFile::exists(ParameterConf().GetFileName()));
  EXPECT_TRUE(conf().IsPrivate());
}

TEST(ConfStoresTest, PortableFileBesideTheProgramWins) {
  QTemporaryDir programDir;
  // With no file beside the program, MainConfFileIn falls back to the application data folder; an
  // empty kestrel.ini created in programDir then becomes the answer.
  EXPECT_EQ(MainConfFileIn(programDir.path()), QDir(AppDataPath()).filePath(QStringLiteral("kestrel.ini")));
  const QString beside = QDir(programDir.path()).filePath(QStringLiteral("kestrel.ini"));
  QFile file(beside);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(MainConfFileIn(programDir.path()), beside);
}

TEST(ConfStoresTest, StoresLoadExistingFilesAndFollowANewFolder) {
  QTemporaryDir first;
  QTemporaryDir second;
  QFile file(QDir(first.path()).filePath(QStringLiteral("kestrel.ini")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[db]\r\ncount=3\r\n");
  file.close();
  // Changing KESTREL_HOME between calls makes conf() follow the new folder: it reads 3 from the
  // first folder's file, then the default 0 from the empty second folder, and its file name moves
  // with it.
  qputenv("KESTREL_HOME", first.path().toUtf8());
  EXPECT_EQ(conf().GetInteger(QStringLiteral("db"), QStringLiteral("count"), 0), 3);
  qputenv("KESTREL_HOME", second.path().toUtf8());
  EXPECT_EQ(conf().GetInteger(QStringLiteral("db"), QStringLiteral("count"), 0), 0);
  EXPECT_EQ(conf().GetFileName(), QDir(second.path()).filePath(QStringLiteral("kestrel.ini")));
}
} // namespace
