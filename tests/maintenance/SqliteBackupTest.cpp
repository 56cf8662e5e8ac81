// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite connections: no table is dumped; the whole database is copied into a zip that
// opens as the same database, and views are written as scripts.
#include "catalog/LiveSql.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/BackupTestSupport.h"
#include "maintenance/TBackupRun.h"
#include "maintenance/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class SqliteBackupTest : public TBackupTest {};

TEST_F(SqliteBackupTest, TheDatabaseIsCopiedWholeAndViewsAreWritten) {
  QTemporaryDir dataDir;
  auto db = SqliteRecord(dataDir.filePath("shop.db"));
  RunOrFail(*db, "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
  RunOrFail(*db, "INSERT INTO t VALUES (1, 'one'), (2, 'two')");
  RunOrFail(*db, "CREATE VIEW v_t AS SELECT v FROM t");
  const TToolPath noTools(true);  // SQLite never looks for the dump tool

  TBackupRun run(BackupDir(), QDate(2024, 1, 5));
  ASSERT_TRUE(db->dbConnect());
  EXPECT_TRUE(run.BackupDatabase(*db));
  EXPECT_EQ(FilesBelow(BackupDir()), (QStringList{"2024 01 05/shop.db.zip", "2024 01 05/shop.db/v_t.sql"}));
  EXPECT_FALSE(ActivityLogText().contains("was not found"));
  QFile view(QDir(Folder(QDate(2024, 1, 5), "shop.db")).filePath("v_t.sql"));
  ASSERT_TRUE(view.open(QIODevice::ReadOnly));
  EXPECT_TRUE(view.readAll().contains("CREATE VIEW"));

  const QString restored = dataDir.filePath("restored.db");
  ASSERT_TRUE(UnzipFile(QDir(BackupDir()).filePath("2024 01 05/shop.db.zip"), restored));
  auto copy = SqliteRecord(restored);
  EXPECT_EQ(FirstColumn(*copy, "SELECT id || ':' || v FROM t ORDER BY id"), "1:one|2:two");
  EXPECT_EQ(FirstColumn(*copy, "SELECT v FROM v_t ORDER BY v"), "one|two");

  // Listed under "[name]" for any table.
  const QList<TBackup> list = GetBackups(*db, BackupDir(), "t");
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].fileName(), QDir(BackupDir()).filePath("2024 01 05/shop.db.zip"));

  // A second run the same day writes nothing.
  Log().Reset();
  ASSERT_TRUE(db->dbConnect());
  EXPECT_TRUE(TBackupRun(BackupDir(), QDate(2024, 1, 5)).BackupDatabase(*db));
  EXPECT_EQ(ActivityLogText().count(": backup file already exists"), 2);
}
} // namespace
