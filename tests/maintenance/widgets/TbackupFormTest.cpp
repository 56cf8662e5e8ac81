// SPDX-License-Identifier: GPL-3.0-or-later
// The "Backuping" dialog over a connection list: every active connection is selected and
// backed up in grid order; "Stop" ends the run without "Finish".
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/connlist/ConnectionListFixture.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TDbConnection.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/BackupTestSupport.h"
#include "maintenance/widgets/TbackupForm.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Every test starts and ends with the shared connection closed, its parameters forgotten and the
// backups dropped. `SetUp` also resets the log, so the log holds only what this test produced.
class TbackupFormTest : public TConnectionListTest {
protected:
  void SetUp() override {
    TConnectionListTest::SetUp();
    // Closing the shared connection first makes the form open each connection itself and log its
    // own connected lines.
    dbConnection.Close();
    ForgetConnectedParams();
    Log().Reset();
    DropAllBackups();
  }
  void TearDown() override {
    dbConnection.Close();
    ForgetConnectedParams();
    DropAllBackups();
  }
  // Three SQLite connections, the middle one switched off, each with one table.
  void LoadThree() {
    // Rows 1 to 3 follow this order. The third field is the active flag, which is read back below
    // as `active`.
    Load({{"one", "{1}", 1, "one:1", "SQLite", "x"},
          {"off", "{2}", 0, "off:1", "SQLite", "x"},
          {"two", "{3}", 1, "two:1", "SQLite", "x"}});
    for (int row = 1; row <= 3; ++row) {
      TDb* db = list->GetDbByRow(row);
      ASSERT_NE(db, nullptr);
      // Each connection gets its own database file named after it inside the temporary data
      // folder.
      db->database = data.filePath(db->name + ".db");
      // Only active connections get a table. The switched-off connection's file is never created.
      if (db->active == 1) RunOrFail(*db, "CREATE TABLE t (id INTEGER)");
    }
    // `RunOrFail` leaves the shared connection open on the last database, so it is closed again
    // before the form runs.
    dbConnection.Close();
    ForgetConnectedParams();
  }

  // Scripted message boxes for the test; what they showed.
  static TScriptedMessageBoxes* ScriptBoxes() {
    // The platform takes ownership of the boxes. The returned raw pointer stays usable for as long
    // as the platform keeps them.
    auto boxes = std::make_unique<TScriptedMessageBoxes>();
    TScriptedMessageBoxes* shown = boxes.get();
    Platform().setMessageBoxes(std::move(boxes));
    return shown;
  }

  QTemporaryDir data;
  QTemporaryDir backups;
};

TEST_F(TbackupFormTest, ARunBacksUpEveryActiveConnectionAndFinishes) {
  LoadThree();
  // The date names the folder the archives go into, "2024 01 05" under the backups path.
  TbackupForm form(*list, backups.path(), QDate(2024, 1, 5));
  EXPECT_EQ(form.windowTitle(), "Backuping");
  EXPECT_TRUE(form.StopButton()->isHidden());
  // The run completes inside this call, so the log is complete when it returns.
  form.Timer1Timer();
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains(": Database: one")) << log.toStdString();
  EXPECT_TRUE(log.contains(": Database: two"));
  EXPECT_FALSE(log.contains("Database: off"));
  EXPECT_EQ(log.count(": connected"), 2);
  EXPECT_TRUE(log.endsWith(": Finish"));
  // The bar's maximum counts only the two active connections.
  EXPECT_EQ(form.ConnectionsBar()->maximum(), 2);
  EXPECT_EQ(form.ConnectionsBar()->value(), 2);
  EXPECT_EQ(FilesBelow(backups.path()), (QStringList{"2024 01 05/one.zip", "2024 01 05/two.zip"}));
  EXPECT_EQ(list->Grid().CurrentRow(), 3) << "the last connection backed up is selected";
}

TEST_F(TbackupFormTest, ARunWithAFailedConnectionSaysSoBeforeFinish) {
  LoadThree();
  // The missing folder makes the last connection fail to open, while the first connection still
  // backs up.
  list->GetDbByRow(3)->database = data.filePath("no such folder/two.db");
  TScriptedMessageBoxes* shown = ScriptBoxes();
  TbackupForm form(*list, backups.path(), QDate(2024, 1, 5));
  form.Timer1Timer();
  const QString log = ActivityLogText();
  const QString failures = "The backup is incomplete: 1 of its parts failed. The lines above in red say which.";
  EXPECT_TRUE(log.contains(failures)) << log.toStdString();
  EXPECT_LT(log.indexOf("Database: two"), log.indexOf(failures));
  EXPECT_TRUE(log.endsWith(": Finish"));
  EXPECT_EQ(FilesBelow(backups.path()), (QStringList{"2024 01 05/one.zip"}));
  ASSERT_EQ(shown->shown.size(), 1) << "the connection's own error box";
  // The only box shown is the connection's own error, so the failure summary appears in the log
  // only.
  EXPECT_NE(shown->shown[0].text, failures);
}

// Firebird is only connected to: its row is passed over with one line, no box and no failure.
TEST_F(TbackupFormTest, AFirebirdConnectionIsSkippedWithOneLine) {
  // The second row's engine is "ib", a Firebird connection. Logging "fire" exactly once shows that
  // no connection attempt was made.
  Load({{"one", "{1}", 1, "one:1", "SQLite", "x"}, {"fire", "{2}", 1, "127.0.0.1:1", "ib", "x"}});
  TDb* one = list->GetDbByRow(1);
  ASSERT_NE(one, nullptr);
  one->database = data.filePath("one.db");
  RunOrFail(*one, "CREATE TABLE t (id INTEGER)");
  dbConnection.Close();
  ForgetConnectedParams();
  TScriptedMessageBoxes* shown = ScriptBoxes();
  TbackupForm form(*list, backups.path(), QDate(2024, 1, 5));
  form.Timer1Timer();
  const QString log = ActivityLogText();
  EXPECT_EQ(log.count("fire"), 1) << log.toStdString();
  EXPECT_TRUE(log.contains(": Database: fire skipped: a Firebird connection is not backed up.")) << log.toStdString();
  EXPECT_FALSE(log.contains("incomplete"));
  EXPECT_TRUE(log.endsWith(": Finish"));
  EXPECT_TRUE(shown->shown.isEmpty());
  EXPECT_EQ(FilesBelow(backups.path()), QStringList{"2024 01 05/one.zip"});
}

TEST_F(TbackupFormTest, StopEndsTheRunWithoutFinish) {
  LoadThree();
  TbackupForm form(*list, backups.path(), QDate(2024, 1, 5));
  // A zero-delay shot runs on the first pass of the event loop inside the run, so Stop is pressed
  // while the first connection is still being handled and "two" is never reached.
  QTimer::singleShot(0, &form, [&form] { form.StopButton()->click(); });
  form.Timer1Timer();
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains("Canceled by user")) << log.toStdString();
  EXPECT_FALSE(log.contains("Finish"));
  EXPECT_FALSE(log.contains("Database: two"));
  EXPECT_TRUE(form.StopPressed());
  EXPECT_FALSE(form.Running());
}

TEST_F(TbackupFormTest, TheDialogRunsModallyDatedByTheClock) {
  LoadThree();
  auto clock = std::make_unique<TScriptedClock>();
  // The archive folder takes its date from the platform clock, so this run writes to "2025 03 09".
  clock->current = QDateTime(QDate(2025, 3, 9), QTime(8, 0));
  Platform().setClock(std::move(clock));
  auto dialogs = std::make_unique<TScriptedDialogs>();
  TScriptedDialogs* shown = dialogs.get();
  // The handler drives the dialog shown modally by running its timer step once. Any other dialog
  // is just closed.
  dialogs->handlers.emplace_back([](QObject* dialog) {
    auto* form = qobject_cast<TbackupForm*>(dialog);
    if (form != nullptr) form->Timer1Timer();
    return 0;
  });
  Platform().setDialogs(std::move(dialogs));
  RunBackupDialog(*list, backups.path(), nullptr);
  EXPECT_EQ(shown->dialogsShown, QStringList{"backupForm"});
  EXPECT_EQ(FilesBelow(backups.path()), (QStringList{"2025 03 09/one.zip", "2025 03 09/two.zip"}));
}
} // namespace
