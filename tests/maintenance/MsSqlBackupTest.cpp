// SPDX-License-Identifier: GPL-3.0-or-later
// MS SQL whole-database backup and restore, checked as exact statement text through the
// recording runner; the server's backup folder is a local temporary folder that the
// canned BACKUP answer writes into.
#include "catalog/CatalogTestSupport.h"
#include "foundation/log/TLog.h"
#include "maintenance/BackupTestSupport.h"
#include "maintenance/MsSqlBackup.h"
#include "maintenance/TBackupRun.h"
#include "maintenance/ZipFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Checks that MS SQL backups and restores send exactly the expected statements to the recording
// runner, and what they leave on disk and in shown boxes. The fixture's responder answers the
// registry read with the server temporary folder as the backup directory. It writes the native
// backup file there on BACKUP and returns canned file lists and data paths for restores. Flags
// make BACKUP or RESTORE fail or keep the server from writing. kRegRead is the exact first
// statement; the responder matches it by whole-string equality.
const QString kRegRead =
    "EXEC master.dbo.xp_instance_regread N'HKEY_LOCAL_MACHINE', "
    "N'Software\\Microsoft\\MSSQLServer\\MSSQLServer',N'BackupDirectory'";

class MsSqlBackupTest : public TRecordedCatalogTest {
protected:
  // The base SetUp runs first, then the record is bound to the MS SQL engine. The responder is
  // installed last and captures this, so a test can change the flags below at any point before its
  // run.
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    db.name = QStringLiteral("Shop server");
    // The path the code under test is expected to use in the server's backup folder. Backup
    // statements are compared against it, and restores copy the chosen files here, adding 1, 2 and
    // so on for later files.
    temporary = QDir(server.path()).filePath("kestrel.bak");
    // Checks run in order and the first match returns. A BACKUP writes the file and then falls
    // through, so with backupFails set the file is still written before the failure is returned.
    // Only a statement that matches nothing gets a plain executed reply.
    runner.responder = [this](const QString& statement) {
      if (statement == kRegRead) return TCannedReply::Table({"Value", "data"}, {{"BackupDirectory", server.path()}});
      if (statement.startsWith("BACKUP DATABASE") && serverWrites) WriteFile(temporary, "native backup");
      if (statement.startsWith("RESTORE FILELISTONLY"))
        return TCannedReply::Table({"LogicalName"}, {{"shop_data"}, {"shop_log"}});
      if (statement.contains("type_desc='ROWS'")) return TCannedReply::Table({"path"}, {{"D:\\data\\shop.mdf"}});
      if (statement.contains("type_desc='LOG'")) return TCannedReply::Table({"path"}, {{"D:\\data\\shop_log.ldf"}});
      if (statement.startsWith("RESTORE DATABASE") && restoreFails) return TCannedReply::Failure("restore failed");
      if (statement.startsWith("BACKUP DATABASE") && backupFails) return TCannedReply::Failure("no space");
      return TCannedReply::Executed();
    };
  }
  // The run stores its archive in a folder named for its day, with spaces between year, month and
  // day. This is that folder for the day every test passes to TBackupRun.
  QString DateFolder() const { return QDir(backups.path()).filePath("2024 01 05"); }

  // Plays the server's backup directory, since kRegRead's answer points here.
  QTemporaryDir server;
  QTemporaryDir backups;
  QString temporary;
  // When false, BACKUP succeeds without writing a file, so the later move of the server's file has
  // nothing to move.
  bool serverWrites = true;
  bool backupFails = false;
  bool restoreFails = false;
};

// A first run looks up the folder, backs up into it, zips the server's file into the day folder
// and removes the server's copy. A second run on the same day finds the archive and stops before
// any statement.
TEST_F(MsSqlBackupTest, TheServersBackupIsMovedAndZipped) {
  TBackupRun run(backups.path(), QDate(2024, 1, 5));
  db.tables = std::make_unique<TTableList>();
  EXPECT_TRUE(run.BackupDatabase(db));
  // Exactly two statements. The bracketed name is the record's database, not its display name
  // "Shop server".
  EXPECT_EQ(runner.statements, (QStringList{kRegRead, "BACKUP DATABASE [shop] TO DISK = N'" + temporary + "'"}));
  EXPECT_EQ(QDir(DateFolder()).entryList(QDir::Files), QStringList{"Shop server.zip"});
  bool ok = false;
  // The zip holds one entry named after the record with .bak, and its content is the text the
  // responder wrote.
  EXPECT_EQ(ReadZipEntry(QDir(DateFolder()).filePath("Shop server.zip"), "Shop server.bak", &ok), "native backup");
  EXPECT_TRUE(ok);
  // Moved, not copied: the server's file is gone once it is zipped.
  EXPECT_FALSE(QFile::exists(temporary));

  // Again the same day: nothing runs.
  runner.statements.clear();
  Log().Reset();
  EXPECT_TRUE(run.BackupDatabase(db));
  EXPECT_TRUE(runner.statements.isEmpty());
  // The skip reason is read from the cell at row 1, column 0 of the reset log.
  EXPECT_TRUE(Log().Cell(1, 0).contains("backup file already exists"));
}

// The server backs up the whole database at once: the "Objects" bar counts it as one
// object, done when the archive is made, without reading the table list.
TEST_F(MsSqlBackupTest, TheObjectsBarCountsTheDatabaseAsOneObjectDone) {
  TBackupRun run(backups.path(), QDate(2024, 1, 5));
  QList<int> counted;
  int done = 0;
  // The callbacks record each call, so the number of calls is checked as well as the values
  // passed.
  run.objectsCounted = [&counted](int count) { counted << count; };
  run.objectDone = [&done] { ++done; };
  EXPECT_TRUE(run.BackupDatabase(db));
  EXPECT_EQ(counted, QList<int>{1});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(runner.statements, (QStringList{kRegRead, "BACKUP DATABASE [shop] TO DISK = N'" + temporary + "'"}));
  EXPECT_EQ(QDir(DateFolder()).entryList(QDir::Files), QStringList{"Shop server.zip"});
}

// Two separate runs on the same day folder: first the BACKUP statement fails, then the server
// writes nothing so the move finds no file. Each leaves no archive and counts one failed object.
TEST_F(MsSqlBackupTest, AFailedBackupOrMoveLeavesNoArchive) {
  db.tables = std::make_unique<TTableList>();
  backupFails = true;
  boxes->queueAnswer(mrNo);  // the error box offers the assistant
  TBackupRun failedBackup(backups.path(), QDate(2024, 1, 5));
  // BackupDatabase still returns true when the backup fails; the failure shows only in
  // FailedTables and in the shown error.
  EXPECT_TRUE(failedBackup.BackupDatabase(db));
  EXPECT_TRUE(QDir(DateFolder()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(failedBackup.FailedTables(), 1);

  backupFails = false;
  serverWrites = false;  // the server wrote its file elsewhere
  TBackupRun failedMove(backups.path(), QDate(2024, 1, 5));
  EXPECT_TRUE(failedMove.BackupDatabase(db));
  EXPECT_TRUE(QDir(DateFolder()).entryList(QDir::Files).isEmpty());
  // On failure the streamed message prints all shown text, so the actual box wording is visible.
  EXPECT_TRUE(Shown().join("\n").contains("cannot be moved")) << Shown().join("\n").toStdString();
  EXPECT_EQ(failedMove.FailedTables(), 1);
}

// A non-empty folder at the server's file path cannot be deleted. The run must then stop after the
// folder lookup, counting one failure.
TEST_F(MsSqlBackupTest, AnOldServerFileThatCannotBeRemovedStopsTheBackup) {
  db.tables = std::make_unique<TTableList>();
  ASSERT_TRUE(QDir().mkpath(QDir(temporary).filePath("in use")));  // a folder by that name cannot be removed
  TBackupRun run(backups.path(), QDate(2024, 1, 5));
  EXPECT_TRUE(run.BackupDatabase(db));
  EXPECT_EQ(run.FailedTables(), 1);
  EXPECT_EQ(runner.statements, QStringList{kRegRead}) << "no BACKUP that would add to the old file";
}

// A chosen file that does not exist: only the folder lookup runs, one error box is shown and
// RestoreMsSql returns false before it asks for confirmation.
TEST_F(MsSqlBackupTest, AFileThatCannotBePreparedEndsTheRestoreBeforeAnyQuestion) {
  QTemporaryDir chosen;
  EXPECT_FALSE(RestoreMsSql(db, {chosen.filePath("missing.bak")}));
  EXPECT_EQ(runner.statements, QStringList{kRegRead});
  ASSERT_EQ(Shown().size(), 1) << "the error, and no question to restore";
  EXPECT_TRUE(Shown()[0].contains("cannot be prepared")) << Shown()[0].toStdString();
}

// The first file is copied to the plain path and the others get 1 and 2 appended, so one RESTORE
// lists every disk. Logical names come from FILELISTONLY of the first copy and targets from the
// database's own file paths. Then master is used and the database set to single-user.
TEST_F(MsSqlBackupTest, ThreeBakFilesAreRestoredAfterTheQuestion) {
  QTemporaryDir chosen;
  QStringList files;
  for (const char* name : {"a.bak", "b.bak", "c.bak"}) {
    files << chosen.filePath(name);
    WriteFile(files.last(), name);
  }
  // Answers are taken in order: Yes for the question, then Ok for the done box.
  boxes->queueAnswer(mrYes);
  boxes->queueAnswer(mrOk);
  ASSERT_TRUE(RestoreMsSql(db, files));
  EXPECT_EQ(ReadFile(temporary), "a.bak");
  EXPECT_EQ(ReadFile(temporary + "1"), "b.bak");
  EXPECT_EQ(ReadFile(temporary + "2"), "c.bak");
  // Disks are joined by CRLF and a comma. The MOVE clauses pair shop_data with the ROWS path and
  // shop_log with the LOG path.
  const QString restore = "RESTORE DATABASE [shop] FROM DISK = N'" + temporary + "'\r\n, DISK = N'" + temporary +
                          "1'\r\n, DISK = N'" + temporary +
                          "2' WITH REPLACE, MOVE N'shop_data' TO N'D:\\data\\shop.mdf', MOVE N'shop_log' TO "
                          "N'D:\\data\\shop_log.ldf'";
  EXPECT_EQ(runner.statements,
            (QStringList{kRegRead, "RESTORE FILELISTONLY FROM DISK = N'" + temporary + "'",
                         "SELECT physical_name as path FROM sys.database_files where type_desc='ROWS'",
                         "SELECT physical_name as path FROM sys.database_files where type_desc='LOG'", "USE master",
                         "ALTER DATABASE [shop] SET SINGLE_USER WITH ROLLBACK IMMEDIATE", restore}));
  ASSERT_EQ(Shown().size(), 2);
  // The question names only the first chosen file and shows source and target names on
  // CRLF-separated lines.
  EXPECT_EQ(Shown()[0], "Import file " + files[0] +
                            "\r\nmdf: shop_data\r\nldf: shop_log\r\n\r\nto database shop\r\nmdf: D:\\data\\shop.mdf\r\n"
                            "ldf: D:\\data\\shop_log.ldf\r\n\r\nAre you sure?");
  EXPECT_EQ(Shown()[1], "Database Shop server restored.");
}

// A zip is unpacked into the server's file before restoring. When RESTORE fails, the next
// statement sets the database back to multi-user.
TEST_F(MsSqlBackupTest, AFailedRestoreSetsTheDatabaseBackToMultiUser) {
  QTemporaryDir chosen;
  const QString bak = chosen.filePath("shop.bak");
  WriteFile(bak, "zipped native backup");
  ASSERT_TRUE(FileToZip(bak, chosen.filePath("shop.zip")));
  restoreFails = true;
  boxes->queueAnswer(mrYes);
  boxes->queueAnswer(mrNo);  // the error box offers the assistant
  EXPECT_FALSE(RestoreMsSql(db, {chosen.filePath("shop.zip")}));
  EXPECT_EQ(ReadFile(temporary), "zipped native backup") << "the zip was unpacked for the server";
  ASSERT_GE(runner.statements.size(), 2);
  // Checked from the end: the failing RESTORE is second to last and MULTI_USER is last.
  EXPECT_TRUE(runner.statements[runner.statements.size() - 2].startsWith("RESTORE DATABASE [shop] FROM DISK"));
  EXPECT_EQ(runner.statements.last(), "ALTER DATABASE [shop] SET MULTI_USER");
}

// Answering No to the question ends the restore before the database is switched to single-user.
TEST_F(MsSqlBackupTest, NoAnswerNoRestore) {
  QTemporaryDir chosen;
  WriteFile(chosen.filePath("x.bak"), "x");
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(RestoreMsSql(db, {chosen.filePath("x.bak")}));
  EXPECT_FALSE(runner.statements.join("\n").contains("SINGLE_USER"));
}
} // namespace
