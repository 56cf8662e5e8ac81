// SPDX-License-Identifier: GPL-3.0-or-later
// Table backups on the MariaDB test server with the real dump tool and with stand-ins
// that fail or hang.
#include "catalog/LiveSql.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/BackupTestSupport.h"
#include "maintenance/DumpTool.h"
#include "maintenance/TBackupRun.h"
#include "maintenance/ZipFiles.h"
#include "support/MariaDbClientTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Two consecutive run dates, giving the folders "2024 01 05" and "2024 01 06".
const QDate kDay1(2024, 1, 5);
const QDate kDay2(2024, 1, 6);

class MariaDbBackupTest : public TBackupTest {
protected:
  // The base SetUp runs first, so old backups are dropped and real processes are in place before
  // the server is looked for.
  void SetUp() override {
    TBackupTest::SetUp();
    KESTREL_REQUIRE_MARIADB(found);
    server = found;
    fresh = std::make_unique<TFreshMariaDb>(server);
    // `db` points into the record owned by `fresh` and is valid only while `fresh` lives.
    db = fresh->record.get();
    db->name = QStringLiteral("shop");
  }
  void TearDown() override {
    // `fresh` is reset before the base TearDown, so the record `db` points to is gone by then.
    fresh.reset();
    TBackupTest::TearDown();
  }
  // Connects and backs the database up on `date`; returns the run's FailedTables.
  int Backup(const QDate& date, const std::function<bool()>& stop = {}) {
    // The log is cleared so ActivityLogText holds only this run, and the cached table and routine
    // lists are dropped so the catalog is read again and changes since the last run are seen.
    Log().Reset();
    db->tables.reset();
    db->functions.reset();
    EXPECT_TRUE(db->dbConnect());
    TBackupRun run(BackupDir(), date);
    // An empty function is passed when the test gives no stop check.
    run.stopRequested = stop;
    run.BackupDatabase(*db);
    return run.FailedTables();
  }
  QString Day(const QDate& date, const char* file) const {
    return QDir(Folder(date, QStringLiteral("shop"))).filePath(QString::fromUtf8(file));
  }

  TMariaDbTestServer server;
  std::unique_ptr<TFreshMariaDb> fresh;
  TDb* db = nullptr;
};

TEST_F(MariaDbBackupTest, TablesAreDumpedZippedAndChecksummedViewsAndRoutinesWritten) {
  RunOrFail(*db, "CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20))");
  RunOrFail(*db, "INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, NULL)");
  RunOrFail(*db, "CREATE VIEW v_t AS SELECT id FROM t");
  RunOrFail(*db, "CREATE PROCEDURE p() SELECT 1");
  ASSERT_TRUE(db->dbConnect());
  // The checksum is read before the backup, so the checksums.txt line can be compared with it.
  const QString checkSum = db->GetCheckSumForTable("t");
  ASSERT_GT(checkSum.toLongLong(), 0);

  EXPECT_EQ(Backup(kDay1), 0);
  // The table is zipped, the view and the procedure are written as .sql scripts, and only the
  // table gets a checksum line.
  EXPECT_EQ(FilesBelow(BackupDir()),
            (QStringList{"2024 01 05/shop/checksums.txt", "2024 01 05/shop/p.sql", "2024 01 05/shop/t.zip",
                         "2024 01 05/shop/v_t.sql"}));
  EXPECT_EQ(ReadFile(Day(kDay1, "checksums.txt")), "`t`: " + checkSum.toUtf8() + "\n");
  EXPECT_TRUE(ReadFile(Day(kDay1, "v_t.sql")).contains("v_t"));
  EXPECT_TRUE(ReadFile(Day(kDay1, "p.sql")).contains("SELECT 1"));
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains(": backup table shop / t")) << log.toStdString();
  EXPECT_TRUE(log.contains(": backup view shop / v_t"));
  EXPECT_TRUE(log.contains(": backup shop / p"));

  // The archive reloads into an empty database with the same rows.
  bool ok = false;
  // The dump is taken from the zip and fed to the mariadb client for a second fresh database; the
  // rows must match, NULL included.
  const QByteArray dump = ReadZipEntry(Day(kDay1, "t.zip"), "t.sql", &ok);
  ASSERT_TRUE(ok);
  TFreshMariaDb copy(server);
  const TToolRun load = RunMariaDbTool(server, "mariadb", {copy.name}, dump);
  ASSERT_TRUE(load.ok) << load.errorText.toStdString();
  EXPECT_EQ(FirstColumn(*copy.record, "SELECT CONCAT(id, ':', IFNULL(v, 'NULL')) FROM t ORDER BY id"),
            "1:one|2:two|3:NULL");
}

TEST_F(MariaDbBackupTest, ASecondRunTheSameDayWritesNothing) {
  RunOrFail(*db, "CREATE TABLE t (id INT PRIMARY KEY)");
  RunOrFail(*db, "INSERT INTO t VALUES (1)");
  RunOrFail(*db, "CREATE VIEW v_t AS SELECT id FROM t");
  ASSERT_EQ(Backup(kDay1), 0);
  const QStringList files = FilesBelow(BackupDir());
  const QDateTime zipTime = QFileInfo(Day(kDay1, "t.zip")).lastModified();
  const QByteArray sums = ReadFile(Day(kDay1, "checksums.txt"));

  EXPECT_EQ(Backup(kDay1), 0);
  // Both t.zip and v_t.sql already exist, so each is logged once and none of the files, timestamps
  // or checksums change.
  EXPECT_EQ(ActivityLogText().count(": backup file already exists"), 2);
  EXPECT_EQ(FilesBelow(BackupDir()), files);
  EXPECT_EQ(QFileInfo(Day(kDay1, "t.zip")).lastModified(), zipTime);
  EXPECT_EQ(ReadFile(Day(kDay1, "checksums.txt")), sums);
}

TEST_F(MariaDbBackupTest, TheNextDayAnUnchangedTableIsCopiedAndAChangedOneDumped) {
  RunOrFail(*db, "CREATE TABLE t (id INT PRIMARY KEY)");
  RunOrFail(*db, "CREATE TABLE u (id INT PRIMARY KEY)");
  RunOrFail(*db, "INSERT INTO t VALUES (1), (2)");
  RunOrFail(*db, "INSERT INTO u VALUES (1)");
  // The procedure is named like the table, so the folder holds both t.zip and t.sql.
  RunOrFail(*db, "CREATE PROCEDURE t() SELECT 1");  // named like the table
  ASSERT_EQ(Backup(kDay1), 0);
  ASSERT_TRUE(QFile::exists(Day(kDay1, "t.sql"))) << "the routine's script";
  RunOrFail(*db, "INSERT INTO u VALUES (2)");

  ASSERT_EQ(Backup(kDay2), 0);
  const QString log = ActivityLogText();
  // t's checksum is unchanged, so day 2 copies the day 1 zip; u changed and is dumped anew.
  EXPECT_TRUE(log.contains(": table without change - copy from old file " + Day(kDay1, "t.zip"))) << log.toStdString();
  // The two "backuping" entries are u's dump and the routine script.
  EXPECT_EQ(log.count(": backuping"), 2) << "u is dumped, the routine written";
  EXPECT_EQ(ReadFile(Day(kDay2, "t.zip")), ReadFile(Day(kDay1, "t.zip")));
  EXPECT_TRUE(ReadFile(Day(kDay2, "t.sql")).contains("SELECT 1")) << "the routine's own script";
  bool ok = false;
  EXPECT_TRUE(ReadZipEntry(Day(kDay2, "u.zip"), "u.sql", &ok).contains("(2)"));
  EXPECT_TRUE(ok);
  // One checksum line each for t and u.
  EXPECT_EQ(ReadFile(Day(kDay2, "checksums.txt")).count('\n'), 2);
}

TEST_F(MariaDbBackupTest, AFailingDumpIsLoggedAndLeavesNothingThenTheRealToolSucceeds) {
  RunOrFail(*db, "CREATE TABLE t (id INT PRIMARY KEY)");
  {
    TToolPath tools;
    const QString seen = QDir(tools.Dir()).filePath("seen");
    tools.Add("mysqldump", "echo \"$@\" > '" + seen.toUtf8() + "'\n"
                           "for a in \"$@\"; do case \"$a\" in --defaults-extra-file=*) "
                           "stat -c %a \"${a#--defaults-extra-file=}\" >> '" + seen.toUtf8() + "';; esac; done\n"
                           "echo '-- half a dump'\necho 'Got error: 1146' >&2\nexit 2\n");
    // One table failed, so the run reports 1.
    EXPECT_EQ(Backup(kDay1), 1);
    const QString log = ActivityLogText();
    EXPECT_TRUE(log.contains("Backup of table t failed: exit status 2: Got error: 1146")) << log.toStdString();
    EXPECT_FALSE(log.contains(db->password));
    // The partial output must not be kept, not even as a .part file.
    EXPECT_TRUE(FilesBelow(BackupDir()).isEmpty()) << FilesBelow(BackupDir()).join(", ").toStdString();

    const QStringList lines = QString::fromUtf8(ReadFile(seen)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].contains(db->password)) << "no argument holds the password";
    EXPECT_TRUE(lines[0].endsWith(" -- " + db->database + " t")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "600") << "the options file is private";
    // The options path is taken from the first argument after its "--defaults-extra-file=" prefix,
    // the place this test expects it.
    const QString options = lines[0].section(' ', 0, 0).mid(QStringLiteral("--defaults-extra-file=").size());
    EXPECT_FALSE(QFile::exists(options)) << "the options file is gone";
  }
  // With the real tool back on PATH the same day's backup succeeds.
  EXPECT_EQ(Backup(kDay1), 0);
  EXPECT_TRUE(ActivityLogText().contains(": backuping"));
  EXPECT_EQ(FilesBelow(BackupDir()), (QStringList{"2024 01 05/shop/checksums.txt", "2024 01 05/shop/t.zip"}));
}

TEST_F(MariaDbBackupTest, ATableThatCannotBeReadFailsAndTheNextOneIsBackedUp) {
  RunOrFail(*db, "CREATE TABLE a_gone (id INT)");
  RunOrFail(*db, "CREATE TABLE b_kept (id INT)");
  EXPECT_TRUE(db->dbConnect());
  ASSERT_NE(db->GetTables(), nullptr);
  // The table list was read before the drop, so the run still tries to back up a_gone.
  RunOrFail(*db, "DROP TABLE a_gone");  // the catalog still lists it
  // The run is made directly rather than through Backup, which would reset db->tables and lose the
  // stale listing.
  TBackupRun run(BackupDir(), kDay1);
  Log().Reset();
  run.BackupDatabase(*db);
  EXPECT_EQ(run.FailedTables(), 1);
  EXPECT_TRUE(ActivityLogText().contains("Backup of table a_gone failed")) << ActivityLogText().toStdString();
  EXPECT_EQ(FilesBelow(BackupDir()), (QStringList{"2024 01 05/shop/b_kept.zip", "2024 01 05/shop/checksums.txt"}));
  // The failed table gets no checksum line.
  EXPECT_FALSE(ReadFile(Day(kDay1, "checksums.txt")).contains("a_gone"));
}

TEST_F(MariaDbBackupTest, WithoutADumpToolOnlyTablesGetTheMessage) {
  RunOrFail(*db, "CREATE TABLE t (id INT)");
  RunOrFail(*db, "CREATE TABLE u (id INT)");
  RunOrFail(*db, "CREATE VIEW v AS SELECT id FROM t");
  // PATH holds only an empty folder, so no dump tool is found.
  const TToolPath empty(true);
  // Both tables fail with the missing-tool text while the view's script is still written.
  EXPECT_EQ(Backup(kDay1), 2);
  EXPECT_EQ(ActivityLogText().count(DumpToolMissingText()), 2);
  EXPECT_EQ(FilesBelow(BackupDir()), QStringList{"2024 01 05/shop/v.sql"});
}

TEST_F(MariaDbBackupTest, StopKillsTheDumpAndLeavesNoPartialFile) {
  RunOrFail(*db, "CREATE TABLE t (id INT)");
  TToolPath tools;
  const QString pidFile = QDir(tools.Dir()).filePath("pid");
  tools.Add("mysqldump", "echo $$ > '" + pidFile.toUtf8() + "'\necho '-- part'\nexec sleep 60\n");
  const QString part = Day(kDay1, "t.sql.part");
  int asked = 0;
  // The stop check asks for a stop once the .part file has content; a stopped run is not counted
  // as a failed table.
  EXPECT_EQ(Backup(kDay1, [&] {
              ++asked;
              return VelkostSuboru(part) > 0;
            }),
            0);
  EXPECT_GT(asked, 0);
  EXPECT_TRUE(FilesBelow(BackupDir()).isEmpty()) << FilesBelow(BackupDir()).join(", ").toStdString();
  const QString pid = QString::fromUtf8(ReadFile(pidFile)).trimmed();
  ASSERT_FALSE(pid.isEmpty());
  // The /proc entry for that PID is gone only once the process has been killed and reaped.
  EXPECT_FALSE(QFileInfo::exists("/proc/" + pid)) << "the dump was killed and reaped";
}

TEST_F(MariaDbBackupTest, NamesStayInsideTheDateFolderAndStillList) {
  const QStringList names{"-r x", "a/b", "..", "with blank"};
  // fTable makes each odd name usable in SQL.
  for (const QString& name : names) RunOrFail(*db, "CREATE TABLE " + db->fTable(name) + " (id INT)");
  ASSERT_EQ(Backup(kDay1), 0) << ActivityLogText().toStdString();
  for (const QString& name : names) {
    // Zip and entry names go through SafeFileName, yet GetBackups must find each backup by its
    // plain name with a checksum.
    const QString zip = QDir(Folder(kDay1, "shop")).filePath(SafeFileName(name) + ".zip");
    EXPECT_TRUE(QFile::exists(zip)) << zip.toStdString();
    bool ok = false;
    EXPECT_TRUE(ReadZipEntry(zip, SafeFileName(name) + ".sql", &ok).contains("CREATE TABLE"));
    const QList<TBackup> list = GetBackups(*db, BackupDir(), name);
    ASSERT_EQ(list.size(), 1) << name.toStdString();
    EXPECT_EQ(list[0].fileName(), zip);
    EXPECT_FALSE(list[0].checkSum().isEmpty()) << name.toStdString();
  }
  // Every file, whatever the table name, stays inside the day's "shop" folder.
  for (const QString& file : FilesBelow(BackupDir())) EXPECT_TRUE(file.startsWith("2024 01 05/shop/")) << file.toStdString();
}
} // namespace
