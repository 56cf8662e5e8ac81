// SPDX-License-Identifier: GPL-3.0-or-later
// The backups found on disk: dates in order, the whole-database fallback, checksums in both
// line forms, the zip preferred over a same-named script, encoded names.
#include "catalog/TDb.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/BackupTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// GetBackups keeps an index between calls (see TheIndexIsKeptUntilDropped), so it is dropped
// before and after each test so that no results carry over between tests.
class BackupIndexTest : public ::testing::Test {
protected:
  void SetUp() override {
    DropAllBackups();
    db.name = QStringLiteral("shop");
    // The database name "shop" is the folder and zip name the files below are written under.
    db.id = QStringLiteral("{SHOP}");
  }
  void TearDown() override { DropAllBackups(); }
  // Paths are built inside the per-test temporary directory.
  QString At(const char* relative) const { return QDir(dir.path()).filePath(QString::fromUtf8(relative)); }

  QTemporaryDir dir;
  TDb db;
};

TEST_F(BackupIndexTest, TableBackupsComeInDateOrderWithTheirChecksums) {
  WriteFile(At("2024 01 07/shop/orders.zip"), "zip7");
  WriteFile(At("2024 01 05/shop/orders.zip"), "zip5");
  // Both line forms occur, quoted and plain, with CRLF and LF endings; for "orders" day 5 has 11
  // then 12 and day 7 has 21 then 22, and the "other" line is ignored.
  WriteFile(At("2024 01 05/shop/checksums.txt"), "`orders`: 11\r\norders: 12\n`other`: 99\n");
  WriteFile(At("2024 01 07/shop/checksums.txt"), "orders: 21\n`orders`: 22\n");

  // The folders were written newest first; the list is expected in ascending date order.
  const QList<TBackup> list = GetBackups(db, dir.path(), QStringLiteral("orders"));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].dirDate, "2024 01 05");
  EXPECT_EQ(list[1].dirDate, "2024 01 07");
  EXPECT_EQ(list[0].checkSum(), "12") << "the last matching line wins, plain form";
  EXPECT_EQ(list[1].checkSum(), "22") << "the last matching line wins, quoted form";
  EXPECT_EQ(list[1].fileName(), At("2024 01 07/shop/orders.zip"));
  EXPECT_TRUE(list[1].isCompressed());
  // The size text for the 4-byte file is "4 B".
  EXPECT_EQ(list[1].fileSize(), "4 B");
}

TEST_F(BackupIndexTest, WithoutTableBackupsTheWholeDatabaseZipsAreListed) {
  // No "shop" subfolder with table zips exists, so the zips named after the database are listed
  // instead and other.zip is left out.
  WriteFile(At("2024 02 01/shop.zip"), "a");
  WriteFile(At("2024 01 01/shop.zip"), "b");
  WriteFile(At("2024 01 01/other.zip"), "c");
  const QList<TBackup> list = GetBackups(db, dir.path(), QStringLiteral("anything"));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].dirDate, "2024 01 01");
  EXPECT_EQ(list[0].table, "shop");
  EXPECT_TRUE(list[0].dirDbName.isEmpty());
  EXPECT_EQ(list[1].fileName(), At("2024 02 01/shop.zip"));
  // A backup root that does not exist gives an empty list.
  EXPECT_TRUE(GetBackups(db, At("missing"), QStringLiteral("anything")).isEmpty());
}

TEST_F(BackupIndexTest, ATableZipWinsOverARoutineScriptOfTheSameName) {
  WriteFile(At("2024 01 05/shop/t.sql"), "CREATE PROCEDURE t() BEGIN END\n");
  WriteFile(At("2024 01 05/shop/t.zip"), "zip");
  const QList<TBackup> list = GetBackups(db, dir.path(), QStringLiteral("t"));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].fileName(), At("2024 01 05/shop/t.zip"));
}

TEST_F(BackupIndexTest, EncodedNamesAreFoundAndFilesBeingWrittenAreNot) {
  // A slash, "..", a leading dash and a percent sign are written through SafeFileName, and each
  // backup must still be found by its plain name.
  const QStringList names{"a/b", "..", "-r x", "50%"};
  for (const QString& name : names)
    WriteFile(QDir(At("2024 01 05/shop")).filePath(SafeFileName(name) + ".zip"), "z");
  // A ".part" file is one still being written and must not be listed under its base name.
  WriteFile(At("2024 01 05/shop/busy.sql.part"), "half");
  for (const QString& name : names) {
    const QList<TBackup> list = GetBackups(db, dir.path(), name);
    ASSERT_EQ(list.size(), 1) << name.toStdString();
    EXPECT_TRUE(list[0].fileName().startsWith(At("2024 01 05/shop/"))) << list[0].fileName().toStdString();
  }
  EXPECT_TRUE(GetBackups(db, dir.path(), QStringLiteral("busy.sql")).isEmpty());
}

// The day 6 zip written after the first query is not seen until DropBackups discards the index for
// this database.
TEST_F(BackupIndexTest, TheIndexIsKeptUntilDropped) {
  WriteFile(At("2024 01 05/shop/t.zip"), "z");
  EXPECT_EQ(GetBackups(db, dir.path(), QStringLiteral("t")).size(), 1);
  WriteFile(At("2024 01 06/shop/t.zip"), "z");
  EXPECT_EQ(GetBackups(db, dir.path(), QStringLiteral("t")).size(), 1);
  DropBackups(db);
  EXPECT_EQ(GetBackups(db, dir.path(), QStringLiteral("t")).size(), 2);
}

TEST_F(BackupIndexTest, TheGridGetsOneRowPerBackup) {
  WriteFile(At("2024 01 05/shop/t.zip"), "zz");
  WriteFile(At("2024 01 05/shop/checksums.txt"), "`t`: 7\n");
  // The grid starts larger than needed and holds a stale cell, to show that assigning resizes it
  // and clears old content.
  TStringGrid grid(4, 5);
  grid.SetCell(1, 3, QStringLiteral("old"));
  AssigneBackupsToGrid(db, dir.path(), QStringLiteral("t"), grid);
  ASSERT_EQ(grid.RowCount(), 2);
  // Columns are blank, date folder, size text and checksum; 1 header row plus 1 backup makes 2
  // rows.
  EXPECT_EQ(grid.Row(1), (QStringList{"", "2024 01 05", "2 B", "7"}));
  // With no backup the grid keeps one data row, all blank.
  AssigneBackupsToGrid(db, dir.path(), QStringLiteral("none"), grid);
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Row(1), (QStringList{"", "", "", ""}));
}
} // namespace
