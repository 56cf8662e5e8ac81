// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's backup and restore on a PostgreSQL connection, with the real pg_dump and
// pg_restore: "Backup" writes the database's archive, "Restore database" brings its rows back
// after the question.
#include "ui/main/TMain.h"

#include "ui/main/DemoShopWindow.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/widgets/TbackupForm.h"
#include "platform/Platform.h"
#include "platform/real/SystemProcess.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "ui/main/TConnectionPanel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The schema tests' seams, with real processes and a scripted file dialog.
class TMainPostgresBackupTest : public TLiveSchemaSeamsTest {
protected:
  // Uses real processes so pg_dump and pg_restore actually run; backups are dropped before and
  // after each test, so no test sees another test's backups.
  void SetUp() override {
    TLiveSchemaSeamsTest::SetUp();
    auto f = std::make_unique<TScriptedFileDialogs>();
    files = f.get();
    Platform().setFileDialogs(std::move(f));
    Platform().setProcess(std::make_unique<TSystemProcess>());
    DropAllBackups();
  }
  void TearDown() override {
    DropAllBackups();
    TLiveSchemaSeamsTest::TearDown();
  }
  // The dynamic_cast on a reference throws std::bad_cast if the platform's dialogs are not the
  // scripted ones.
  static TScriptedDialogs& Dialogs() { return dynamic_cast<TScriptedDialogs&>(Platform().dialogs()); }

  TScriptedFileDialogs* files = nullptr;
  // The backup target directory, set in the connection panel below.
  QTemporaryDir backups;
};

TEST_F(TMainPostgresBackupTest, BackupThenRestoreGivesTheSameRows) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresDatabase fresh(server);
  RunOrFail(*fresh.record, QStringLiteral("CREATE TABLE pics (id integer PRIMARY KEY, data bytea)"));
  // One bytea value and one NULL, so the restore must bring back both kinds.
  RunOrFail(*fresh.record, QStringLiteral("INSERT INTO pics VALUES (1, '\\x00ff'::bytea), (2, NULL)"));
  // FirstColumn joins the rows with "|", as the expected text below shows.
  const QString rows = QStringLiteral("SELECT id || ':' || COALESCE(encode(data, 'hex'), 'NULL') FROM pics ORDER BY id");
  const QString before = FirstColumn(*fresh.record, rows);
  ASSERT_EQ(before, QStringLiteral("1:00ff|2:NULL"));

  TMain main;
  auto record = PostgresRecord(server);
  record->database = fresh.name;
  record->name = QStringLiteral("pgwin");
  // The pointer is taken before ownership of the record moves into the connection list.
  TDb* db = record.get();
  main.ConnectionList().AddConnection(std::move(record));
  main.DatabasesGridClick();
  main.ConnectionPanel()->BackupDirEdit()->setText(backups.path());
  Dialogs().handlers.emplace_back([](QObject* dialog) {
    auto* form = qobject_cast<TbackupForm*>(dialog);
    // Runs the backup form's timer step at once instead of waiting for the timer, then returns 0.
    if (form != nullptr) form->Timer1Timer();
    return 0;
  });
  auto* backup = main.ConnectionPanel()->findChild<QPushButton*>(QStringLiteral("btnBackup"));
  backup->click();
  // The archive file that the backup is expected to write for the connection named pgwin.
  const QString archive = QDir(backups.path()).filePath(QStringLiteral("2024 01 05/pgwin.dump"));
  ASSERT_TRUE(QFile::exists(archive)) << archive.toStdString();

  // Deleting the rows makes the restore visible in the final comparison.
  RunOrFail(*db, QStringLiteral("DELETE FROM pics"));
  files->answers.push_back({archive});
  // Answers are used in order: Yes to the import question, then OK to the message that the
  // database was restored.
  boxes->queueAnswer(mrYes);  // the question
  boxes->queueAnswer(mrOk);   // "restored"
  auto* menu = main.ConnectionPanel()->findChild<QMenu*>(QStringLiteral("pmDatabases"));
  ASSERT_NE(menu, nullptr);
  QAction* restore = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == QLatin1String("Restore database")) restore = action;
  ASSERT_NE(restore, nullptr);
  // The Restore item's visibility is decided when the menu is about to show, so the test emits
  // that signal before checking it.
  emit menu->aboutToShow();  // the menu decides what shows for the selected connection
  ASSERT_TRUE(restore->isVisible());
  restore->trigger();
  EXPECT_EQ(files->captionsShown, QStringList{QStringLiteral("Restore database pgwin")});
  ASSERT_EQ(boxes->shown.size(), 2);
  EXPECT_TRUE(boxes->shown.at(0).text.startsWith(QStringLiteral("Import file ") + archive));
  EXPECT_EQ(boxes->shown.at(1).text, QStringLiteral("Database pgwin restored."));
  // The restored rows match those read before the backup.
  EXPECT_EQ(FirstColumn(*db, rows), before);
}
} // namespace
