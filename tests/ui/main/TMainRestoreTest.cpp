// SPDX-License-Identifier: GPL-3.0-or-later
// "Restore database" in the connections menu of the main window, on an MS SQL connection
// whose statements go to a recording runner: the chosen file, the question, the exact
// statements, and the database set back to MULTI_USER after a failed RESTORE.
#include "ui/main/TMain.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/TDb.h"
#include "catalog/connlist/NewConnectionRecord.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/sql/TDbConnection.h"
#include "maintenance/BackupIndex.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "support/CaseName.h"
#include "ui/main/TConnectionPanel.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The registry read that asks the server for its backup folder. It is matched exactly in the
// responder, which answers with the `server` temporary folder, so the window places its copy of
// the chosen backup there.
const QString kRegRead =
    "EXEC master.dbo.xp_instance_regread N'HKEY_LOCAL_MACHINE', "
    "N'Software\\Microsoft\\MSSQLServer\\MSSQLServer',N'BackupDirectory'";

// One row of the parameter table. `answer` is the message-box result queued for the confirmation
// question. `restoreFails` makes the responder refuse RESTORE DATABASE, which drives the
// MULTI_USER clean-up path.
struct TRestoreCase {
  const char* name;
  int answer;         // to the question
  bool restoreFails;  // the server refuses the RESTORE
};

class TMainRestoreTest : public TRecordedCatalogTest, public ::testing::WithParamInterface<TRestoreCase> {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    // The fixture keeps a non-owning pointer to the scripted file dialogs before handing ownership
    // to Platform, so each case can still queue answers and read the captions shown.
    auto scriptedFiles = std::make_unique<TScriptedFileDialogs>();
    files = scriptedFiles.get();
    Platform().setFileDialogs(std::move(scriptedFiles));
    // Runs here and again in TearDown, so no case starts or ends with backups left by another.
    DropAllBackups();
    // The checks run top to bottom, and the first match wins. The registry read is matched
    // exactly, the others by prefix or substring, and anything unmatched gets a plain Executed
    // reply. FILELISTONLY yields the logical names shop_data and shop_log, and the ROWS and LOG
    // queries yield the current physical paths that the MOVE clauses and the question reuse.
    runner.responder = [this](const QString& statement) {
      if (statement == kRegRead) return TCannedReply::Table({"Value", "data"}, {{"BackupDirectory", server.path()}});
      if (statement.startsWith("RESTORE FILELISTONLY"))
        return TCannedReply::Table({"LogicalName"}, {{"shop_data"}, {"shop_log"}});
      if (statement.contains("type_desc='ROWS'")) return TCannedReply::Table({"path"}, {{"D:\\data\\shop.mdf"}});
      if (statement.contains("type_desc='LOG'")) return TCannedReply::Table({"path"}, {{"D:\\data\\shop_log.ldf"}});
      // GetParam is read per statement, so only the failing case turns the RESTORE into a failure.
      if (statement.startsWith("RESTORE DATABASE") && GetParam().restoreFails)
        return TCannedReply::Failure("restore failed");
      return TCannedReply::Executed();
    };
    main = std::make_unique<TMain>();
    auto added = NewConnectionRecord(TNewConnectionKind::MsSql);
    added->name = QStringLiteral("Shop server");
    added->database = QStringLiteral("shop");
    // Routes this connection's catalog statements into the recording runner instead of a real
    // server.
    added->catalogRunner = &runner;
    record = main->ConnectionList().AddConnection(std::move(added));
    ASSERT_NE(record, nullptr);
    // Selecting the row makes the record the selected database, which the menu action works on.
    // The ASSERT in SetUp stops the case before any menu is used.
    main->ConnectionList().SelectRow(main->ConnectionList().RowOfId(record->id));
    ASSERT_EQ(main->GetSelectedDb(), record);
  }
  void TearDown() override {
    // The window is destroyed first, then the shared connection is closed and the remembered
    // connection parameters are dropped, so the next case starts with none.
    main.reset();
    dbConnection.Close();
    ForgetConnectedParams();
    DropAllBackups();
  }
  // Chooses "Restore database" in the connections grid's menu.
  void ChooseRestore() {
    // The menu is found by object name. Emitting aboutToShow runs its update as if it were
    // opening, which sets which actions are visible before one is triggered. An ASSERT failing
    // inside this helper returns only from the helper, not from the test.
    auto* menu = main->ConnectionPanel()->findChild<QMenu*>(QStringLiteral("pmDatabases"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
      if (action->text() != QLatin1String("Restore database")) continue;
      ASSERT_TRUE(action->isVisible()) << "offered on an MS SQL connection";
      action->trigger();
      return;
    }
    FAIL() << "no \"Restore database\" in the menu";
  }
  TScriptedFileDialogs* files = nullptr;
  std::unique_ptr<TMain> main;
  TDb* record = nullptr;
  // `server` plays the server's backup folder returned by the registry read. `chosen` holds the
  // file the user picks.
  QTemporaryDir server;
  QTemporaryDir chosen;
};

TEST_P(TMainRestoreTest, RestoresAfterTheQuestionOnlyWhenItIsAnswered) {
  const TRestoreCase& c = GetParam();
  const QString bak = chosen.filePath("shop.bak");
  QFile file(bak);
  // The picked file must exist and be non-empty; its contents are never parsed, because
  // FILELISTONLY is answered by the responder.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("native backup") > 0);
  file.close();
  files->answers.push_back({bak});
  // Answers are consumed in order. First comes the question; only after yes is there a second box:
  // mrOk closes the success message, and mrNo declines the error box's offer of the assistant.
  boxes->queueAnswer(c.answer);
  if (c.answer == mrYes) boxes->queueAnswer(c.restoreFails ? mrNo : mrOk);  // the error box offers the assistant
  // Drops whatever the selection in SetUp ran, so the comparison starts with the statements caused
  // by the menu action.
  runner.statements.clear();

  ChooseRestore();
  EXPECT_EQ(files->captionsShown, QStringList{"Restore database Shop server"});
  // The RESTORE statements read the copy named kestrel.bak in the server folder, never the picked
  // path `bak`, which appears only in the question.
  const QString temporary = QDir(server.path()).filePath("kestrel.bak");
  // CRLF-separated lines: the picked file with the logical names from FILELISTONLY, then the
  // target database with the physical paths from the ROWS and LOG queries.
  const QString question = "Import file " + bak +
                           "\r\nmdf: shop_data\r\nldf: shop_log\r\n\r\nto database shop\r\nmdf: D:\\data\\shop.mdf\r\n"
                           "ldf: D:\\data\\shop_log.ldf\r\n\r\nAre you sure?";
  ASSERT_FALSE(Shown().isEmpty());
  EXPECT_EQ(Shown().first(), question);
  // These four statements run for every answer, before the question is shown.
  QStringList expected{kRegRead, "RESTORE FILELISTONLY FROM DISK = N'" + temporary + "'",
                       "SELECT physical_name as path FROM sys.database_files where type_desc='ROWS'",
                       "SELECT physical_name as path FROM sys.database_files where type_desc='LOG'"};
  if (c.answer == mrYes) {
    // SINGLE_USER WITH ROLLBACK IMMEDIATE ends other sessions so the RESTORE can replace the
    // database. REPLACE overwrites it, and each MOVE maps a logical name to the current file path.
    expected << "USE master"
             << "ALTER DATABASE [shop] SET SINGLE_USER WITH ROLLBACK IMMEDIATE"
             << "RESTORE DATABASE [shop] FROM DISK = N'" + temporary +
                    "' WITH REPLACE, MOVE N'shop_data' TO N'D:\\data\\shop.mdf', MOVE N'shop_log' TO "
                    "N'D:\\data\\shop_log.ldf'";
    // The database is set back to MULTI_USER only after a refused RESTORE.
    if (c.restoreFails) expected << "ALTER DATABASE [shop] SET MULTI_USER";
  }
  // On failure the whole recording is printed. Only the prefix of expected length is compared
  // exactly.
  ASSERT_GE(runner.statements.size(), expected.size()) << runner.statements.join("\n").toStdString();
  EXPECT_EQ(runner.statements.mid(0, expected.size()), expected);
  // What follows only reloads the tables.
  for (const QString& later : runner.statements.mid(expected.size())) {
    for (const char* word : {"RESTORE", "ALTER DATABASE", "USE "})
      EXPECT_FALSE(later.contains(QLatin1String(word))) << later.toStdString();
  }
  // The success message appears only when yes was answered and the RESTORE succeeded.
  const bool restored = c.answer == mrYes && !c.restoreFails;
  EXPECT_EQ(Shown().contains("Database Shop server restored."), restored);
}

INSTANTIATE_TEST_SUITE_P(Cases, TMainRestoreTest,
                         ::testing::Values(TRestoreCase{"yes restores", mrYes, false},
                                           TRestoreCase{"no runs nothing", mrNo, false},
                                           TRestoreCase{"failed restore ends multi user", mrYes, true}),
                         TCaseName());
} // namespace
