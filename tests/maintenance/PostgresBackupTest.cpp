// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-database backups of PostgreSQL with the real pg_dump and pg_restore on the test
// server, and with stand-ins that hang or watch what they are given.
#include "catalog/LiveSql.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/BackupTestSupport.h"
#include "maintenance/PostgresBackup.h"
#include "maintenance/TBackupRun.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Runs whole-database PostgreSQL backups and restores against a live test server and checks files,
// checksums, the backup index, shown boxes and the activity log; tests skip when no server is set
// up. TToolPath either adds shell scripts under a tool's name or, when built with true, leaves the
// tools unfound. This lets tests watch stop handling, arguments, the password file and missing
// tools. Message boxes are scripted and answers are queued in the order the boxes appear.
// kBackupDay is the one day given to every run.
const QDate kBackupDay(2024, 1, 5);

class PostgresBackupTest : public TBackupTest {
protected:
  // Scripted boxes replace the platform's boxes; the kept raw pointer is used while the platform
  // holds the object.
  void SetUp() override {
    TBackupTest::SetUp();
    auto scripted = std::make_unique<TScriptedMessageBoxes>();
    boxes = scripted.get();
    Platform().setMessageBoxes(std::move(scripted));
  }
  // Backs the record's database up; returns the run's FailedTables.
  int Backup(TDb& db, const std::function<bool()>& stop = {}) {
    // The log is cleared so each call's log checks see only this run, and the record must connect
    // before the run starts.
    Log().Reset();
    EXPECT_TRUE(db.dbConnect());
    TBackupRun run(BackupDir(), kBackupDay);
    run.stopRequested = stop;
    run.BackupDatabase(db);
    return run.FailedTables();
  }
  // Year, month and day in digits separated by spaces, matching the folder names in the file
  // lists.
  QString DateFolder() const { return QDir(BackupDir()).filePath(kBackupDay.toString(QStringLiteral("yyyy MM dd"))); }
  QString Archive(const TDb& db) const { return QDir(DateFolder()).filePath(db.name + QStringLiteral(".dump")); }
  // The rows of the shop's tables and the definitions of its functions.
  static QString Contents(TDb& db) {
    // Each query's first column is joined by | and the three parts by /, so two databases compare
    // by one string. bytea is shown as hex, NULL is spelled out, and function definitions catch
    // changed bodies.
    return FirstColumn(db, QStringLiteral("SELECT id || ':' || COALESCE(encode(data, 'hex'), 'NULL') || ':' || COALESCE(note, 'NULL') "
                                          "FROM pics ORDER BY id")) +
           QLatin1Char('/') + FirstColumn(db, QStringLiteral("SELECT id || '>' || pic_id FROM tags ORDER BY id")) + QLatin1Char('/') +
           FirstColumn(db, QStringLiteral("SELECT pg_get_functiondef(p.oid) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                          "WHERE n.nspname = 'public' ORDER BY p.proname"));
  }
  // Content a dump could alter: non-empty, empty and NULL bytea; a quote and a tab in text; a
  // foreign key so tags must load after pics; and function bodies that hold dollar quotes.
  static void MakeShop(TDb& db) {
    RunOrFail(db, QStringLiteral("CREATE TABLE pics (id integer PRIMARY KEY, data bytea, note text)"));
    RunOrFail(db, QStringLiteral("INSERT INTO pics VALUES (1, '\\x00ff0a5c27'::bytea, 'it''s'), (2, NULL, E'tab\\there'), "
                                 "(3, ''::bytea, NULL)"));
    RunOrFail(db, QStringLiteral("CREATE TABLE tags (id integer PRIMARY KEY, pic_id integer REFERENCES pics (id))"));
    RunOrFail(db, QStringLiteral("INSERT INTO tags VALUES (7, 1), (8, 3)"));
    RunOrFail(db, QStringLiteral("CREATE FUNCTION pic_size(p pics) RETURNS integer LANGUAGE sql STABLE AS $f$\n"
                                 "  SELECT length(p.data) -- $$ inside\n$f$"));
    RunOrFail(db, QStringLiteral("CREATE FUNCTION bump(INOUT n integer) LANGUAGE plpgsql AS $$ BEGIN n := n + 1; END $$"));
  }

  TScriptedMessageBoxes* boxes = nullptr;
};

// Round trip: back up, check the archive's format marker, its SHA-256 in checksums.txt and its
// index entry, run again the same day, restore into an empty database, then restore over it after
// deleting rows.
TEST_F(PostgresBackupTest, BackupThenRestoreIntoAnEmptyDatabaseGivesTheSameRowsAndFunctions) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresDatabase source(server);
  TDb& db = *source.record;
  db.name = QStringLiteral("shop");
  MakeShop(db);
  const QString contents = Contents(db);
  // Confirms the escapes were stored as intended before any backup, so a later mismatch comes from
  // backup or restore.
  ASSERT_TRUE(contents.contains(QStringLiteral("1:00ff0a5c27:it's|2:NULL:tab\there|3::NULL"))) << contents.toStdString();

  EXPECT_EQ(Backup(db), 0) << ActivityLogText().toStdString();
  // The day folder holds exactly the archive and its checksum file.
  EXPECT_EQ(FilesBelow(BackupDir()), (QStringList{"2024 01 05/checksums.txt", "2024 01 05/shop.dump"}));
  const QByteArray archive = ReadFile(Archive(db));
  EXPECT_TRUE(archive.startsWith("PGDMP")) << "pg_dump's custom format";
  EXPECT_EQ(ReadFile(QDir(DateFolder()).filePath(QStringLiteral("checksums.txt"))),
            "`shop`: " + QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex() + "\n");
  // Asked for the table pics, the index returns the whole-database archive with the same hash.
  const QList<TBackup> listed = GetBackups(db, BackupDir(), QStringLiteral("pics"));
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed.first().fileName(), Archive(db));
  EXPECT_EQ(listed.first().checkSum(), QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()));

  // A second run the same day writes nothing.
  EXPECT_EQ(Backup(db), 0);
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("backup file already exists")));
  // Same bytes, so the second run did not rewrite the archive.
  EXPECT_EQ(ReadFile(Archive(db)), archive);

  TFreshPostgresDatabase target(server);
  boxes->queueAnswer(mrYes);  // the question
  boxes->queueAnswer(mrOk);   // "restored"
  EXPECT_TRUE(RestorePostgres(*target.record, Archive(db))) << ActivityLogText().toStdString();
  ASSERT_EQ(boxes->shown.size(), 2);
  // The question names the target database, not the source.
  EXPECT_TRUE(boxes->shown.at(0).text.contains(QStringLiteral("to database ") + target.name));
  EXPECT_EQ(boxes->shown.at(1).text, QStringLiteral("Database PostgreSQL test restored."));
  EXPECT_EQ(Contents(*target.record), contents);

  // Restored again over itself after a change: the archive's rows come back.
  RunOrFail(*target.record, QStringLiteral("DELETE FROM tags"));
  boxes->queueAnswer(mrYes);
  boxes->queueAnswer(mrOk);
  EXPECT_TRUE(RestorePostgres(*target.record, Archive(db))) << ActivityLogText().toStdString();
  EXPECT_EQ(Contents(*target.record), contents);
}

// A file that is not an archive. Answering No shows only the question. Answering Yes runs
// pg_restore, which exits with status 1, shows the error and leaves the contents unchanged.
TEST_F(PostgresBackupTest, ARestoreAnsweredNoOrFailingLeavesTheDatabaseAsItWas) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresDatabase target(server);
  TDb& db = *target.record;
  MakeShop(db);
  const QString contents = Contents(db);
  const QString bad = QDir(BackupDir()).filePath(QStringLiteral("bad.dump"));
  WriteFile(bad, "not an archive");
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(RestorePostgres(db, bad));
  EXPECT_EQ(boxes->shown.size(), 1);

  boxes->queueAnswer(mrYes);
  boxes->queueAnswer(mrOk);  // the error
  Log().Reset();
  EXPECT_FALSE(RestorePostgres(db, bad));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("Restore of database PostgreSQL test failed: exit status 1: pg_restore"))) << ActivityLogText().toStdString();
  EXPECT_EQ(Contents(db), contents);
}

TEST_F(PostgresBackupTest, AStoppedBackupLeavesNoArchive) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresDatabase source(server);
  TDb& db = *source.record;
  MakeShop(db);
  // The real tool, stopped at once.
  EXPECT_EQ(Backup(db, [] { return true; }), 0);
  EXPECT_EQ(FilesBelow(BackupDir()), QStringList());

  // A tool that would run on: killed at the stop, its half archive removed.
  TToolPath tools;
  // The script writes a partial archive header and then sleeps, so only the stop can end it.
  tools.Add(QStringLiteral("pg_dump"), "printf 'PGDMP half'\nexec sleep 30\n");
  int asked = 0;
  // Stop is asked only from the fourth check, so the script is already running when it is killed.
  EXPECT_EQ(Backup(db, [&asked] { return ++asked > 3; }), 0);
  EXPECT_GT(asked, 3);
  EXPECT_EQ(FilesBelow(BackupDir()), QStringList());
}

// The script records what pg_dump sees, then hands over to the real program, which the server
// refuses. The checks assert the password is in neither the arguments nor the log, the file and
// its folder are owner-only, and both are gone afterwards.
TEST_F(PostgresBackupTest, AWrongPasswordFailsClearlyAndThePasswordIsNeverAnArgumentOrLogged) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresDatabase source(server);
  TDb& db = *source.record;
  db.password = QStringLiteral("Wr0ng-Pg-Secret");
  TToolPath tools;
  const QString seen = QDir(tools.Dir()).filePath(QStringLiteral("seen"));
  // Writes its arguments, the password file's and its folder's modes and the file's text,
  // then runs the real pg_dump.
  tools.Add(QStringLiteral("pg_dump"), "echo \"$@\" > '" + seen.toUtf8() + "'\n"
                                       "stat -c %a \"$PGPASSFILE\" \"$(dirname \"$PGPASSFILE\")\" >> '" + seen.toUtf8() + "'\n"
                                       "cat \"$PGPASSFILE\" >> '" + seen.toUtf8() + "'\n"
                                       "echo \"$PGPASSFILE\" >> '" + seen.toUtf8() + "'\n"
                                       "exec /usr/bin/pg_dump \"$@\"\n");
  boxes->queueAnswer(mrOk);  // the error
  // pg_dump itself is refused (the record's own connection would be refused first).
  Log().Reset();
  EXPECT_FALSE(RunDbBackupPostgres(db, DateFolder()));
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains(QStringLiteral("Backup of database PostgreSQL test failed: exit status 1: ")));
  EXPECT_TRUE(log.contains(QStringLiteral("password authentication failed"))) << log.toStdString();
  EXPECT_FALSE(log.contains(db.password));
  const QStringList lines = QString::fromUtf8(ReadFile(seen)).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 5) << ReadFile(seen).toStdString();
  // The connection string goes in one --dbname argument starting with the quoted host.
  EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("--format=custom --no-password --dbname=host='"))) << lines.at(0).toStdString();
  EXPECT_FALSE(lines.at(0).contains(db.password));
  // Octal modes from stat: 600 for the file, 700 for its folder.
  EXPECT_EQ(lines.at(1), QStringLiteral("600"));
  EXPECT_EQ(lines.at(2), QStringLiteral("700"));
  // The file holds one line: four wildcard fields, then the password.
  EXPECT_EQ(lines.at(3), QStringLiteral("*:*:*:*:Wr0ng-Pg-Secret"));
  EXPECT_FALSE(QFileInfo::exists(lines.at(4))) << "the password file goes after the run";
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(lines.at(4)).absolutePath()));
  EXPECT_EQ(FilesBelow(BackupDir()), QStringList());
}

// A record on port 1 with no tools found. Backup and restore each fail on the missing program and
// show one error, with no restore question.
TEST_F(PostgresBackupTest, MissingToolsAreNamedAndNothingIsAsked) {
  auto db = PostgresRecord(TPostgresTestServer{QStringLiteral("127.0.0.1"), 1, QStringLiteral("u"), QStringLiteral("p")});
  TToolPath nothing(true);
  boxes->queueAnswer(mrOk);
  boxes->queueAnswer(mrOk);
  EXPECT_FALSE(RunDbBackupPostgres(*db, DateFolder()));
  EXPECT_FALSE(RestorePostgres(*db, QStringLiteral("/nowhere/x.dump")));
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains(QStringLiteral("pg_dump was not found. Please install the PostgreSQL client tools (postgresql-client)")));
  EXPECT_TRUE(log.contains(QStringLiteral("pg_restore was not found.")));
  ASSERT_EQ(boxes->shown.size(), 2) << "the two errors, no question";
  EXPECT_TRUE(boxes->shown.at(1).text.contains(QStringLiteral("pg_restore was not found.")));
  EXPECT_EQ(FilesBelow(BackupDir()), QStringList());
}
} // namespace
