// SPDX-License-Identifier: GPL-3.0-or-later
// The "Optimizing" dialog over a connection list with a MariaDB, a switched-off and a SQLite
// connection: MariaDB tables are rebuilt in place, SQLite is only connected to; "Stop" and a
// cancelled statement end the run without "Finish"; a connection that cannot connect is
// passed over with one box.
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/connlist/ConnectionListFixture.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TDbConnection.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "maintenance/widgets/ToptimizeForm.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Every test starts and ends with the shared connection closed and its parameters forgotten.
// `TearDown` also resets both statement hooks to empty functions, so no hook carries over into the
// next test.
class ToptimizeFormTest : public TConnectionListTest {
protected:
  void SetUp() override {
    TConnectionListTest::SetUp();
    dbConnection.Close();
    ForgetConnectedParams();
    Log().Reset();
  }
  void TearDown() override {
    SetStatementWaitHook({});
    SetCommandBreathHook({});
    dbConnection.Close();
    ForgetConnectedParams();
  }
  // Rows: the MariaDB database, a switched-off SQLite file, a SQLite file
  // with one table.
  void LoadList(const TMariaDbTestServer& server, const TFreshMariaDb& fresh) {
    // The host field takes the "host:port" form.
    const QString host = server.host + ':' + QString::number(server.port);
    Load({{"maria", "{1}", 1, host, "mysql", server.password},
          {"off", "{2}", 0, "off:1", "SQLite", "x"},
          {"lite", "{3}", 1, "lite:1", "SQLite", "x"}});
    TDb* maria = list->GetDbByRow(1);
    ASSERT_NE(maria, nullptr);
    maria->user = server.user;
    maria->database = fresh.name;
    // Rows 2 and 3 point at the files 2.db and 3.db in the temporary data folder.
    for (int row = 2; row <= 3; ++row) list->GetDbByRow(row)->database = data.filePath(QString::number(row) + ".db");
    // Only the active SQLite file gets a table. The switched-off row is never opened.
    RunOrFail(*list->GetDbByRow(3), "CREATE TABLE t (id INTEGER)");
    dbConnection.Close();
    ForgetConnectedParams();
  }
  // Two tables and a view. The second table's name holds a backquote, so quoting must double it.
  // The view must not be rebuilt, which leaves exactly two FORCE statements per run.
  static void Fill(TDb& db) {
    RunOrFail(db, "CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(20))");
    RunOrFail(db, "INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, NULL)");
    RunOrFail(db, "CREATE TABLE `we``ird` (id INT)");
    RunOrFail(db, "CREATE VIEW v_t AS SELECT id FROM t");
  }

  QTemporaryDir data;
};

TEST_F(ToptimizeFormTest, MariaDbTablesAreRebuiltUnchangedAndSqliteIsOnlyConnected) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Fill(*fresh.record);
  ASSERT_TRUE(fresh.record->dbConnect());
  // This checksum is taken before the run and compared after it, to show that the rebuild left the
  // rows unchanged.
  const QString checkSum = fresh.record->GetCheckSumForTable("t");
  LoadList(server, fresh);

  ToptimizeForm form(*list);
  EXPECT_EQ(form.windowTitle(), "Optimizing");
  EXPECT_TRUE(form.StopButton()->isHidden());
  form.Timer1Timer();
  const QString log = ActivityLogText();
  EXPECT_EQ(form.ConnectionsBar()->maximum(), 2);
  EXPECT_EQ(form.ConnectionsBar()->value(), 2);
  EXPECT_TRUE(log.contains(QString(100, '-'))) << log.toStdString();
  EXPECT_TRUE(log.contains(": Database: maria"));
  EXPECT_TRUE(log.contains(": Database: lite"));
  EXPECT_FALSE(log.contains("Database: off"));
  EXPECT_EQ(log.count(": connected"), 2);
  EXPECT_EQ(log.count(" FORCE"), 2) << "the two MariaDB tables, not the view nor SQLite";
  EXPECT_TRUE(log.contains("ALTER TABLE `t` FORCE"));
  EXPECT_TRUE(log.contains("ALTER TABLE `we``ird` FORCE"));
  EXPECT_FALSE(log.contains("ERROR")) << log.toStdString();
  EXPECT_TRUE(log.endsWith(": Finish"));
  EXPECT_EQ(boxes->shown.size(), 0);
  ASSERT_TRUE(fresh.record->dbConnect());
  EXPECT_EQ(fresh.record->GetCheckSumForTable("t"), checkSum);
  EXPECT_EQ(list->Grid().CurrentRow(), 3);
}

TEST_F(ToptimizeFormTest, StopBetweenTablesEndsTheRunWithoutFinish) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Fill(*fresh.record);
  LoadList(server, fresh);
  ToptimizeForm form(*list);
  // The click lands on the first event-loop pass during the run, so the form stops after the first
  // table: exactly one FORCE is logged and "lite" is never reached.
  QTimer::singleShot(0, &form, [&form] { form.StopButton()->click(); });
  form.Timer1Timer();
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains("Canceled by user")) << log.toStdString();
  EXPECT_EQ(log.count(" FORCE"), 1);
  EXPECT_FALSE(log.contains("Finish"));
  EXPECT_FALSE(log.contains("Database: lite"));
  EXPECT_FALSE(form.Running());
}

TEST_F(ToptimizeFormTest, ACancelledRebuildEndsTheRunAsStopDoesAndLeavesTheTable) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Fill(*fresh.record);
  LoadList(server, fresh);
  ASSERT_TRUE(fresh.record->dbConnect());
  // A second connection holds a write lock on t, so the form's ALTER on t blocks until it is
  // cancelled.
  TDbConnection locker(QStringLiteral("kestrel_test_locker"));
  // The lock connection reuses the settings of the shared connection, which `dbConnect` above left
  // open on the fresh database.
  ASSERT_TRUE(locker.Open(dbConnection.Settings()));
  TSql lock(locker);
  lock.SetText(QStringLiteral("LOCK TABLES t WRITE"));
  lock.ExecSQL();
  // Closing the shared connection makes the form open its own, which then waits on the lock.
  dbConnection.Close();
  ForgetConnectedParams();

  TStatementProgress::Install();
  QTimer cancel;
  bool cancelled = false;
  // Every 50 ms the timer looks for a visible statement progress window and clicks its cancel
  // button once. The `cancelled` flag prevents a second click.
  QObject::connect(&cancel, &QTimer::timeout, [&cancelled] {
    TStatementProgress* progress = TStatementProgress::Current();
    if (progress == nullptr || !progress->isVisible() || cancelled) return;
    cancelled = true;
    progress->findChild<QPushButton*>(QStringLiteral("btnCancelStatement"))->click();
  });
  cancel.start(50);
  ToptimizeForm form(*list);
  form.Timer1Timer();
  cancel.stop();
  EXPECT_TRUE(cancelled);
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains("Canceled by user")) << log.toStdString();
  EXPECT_FALSE(log.contains("Finish"));
  EXPECT_FALSE(log.contains("Database: lite"));
  // Cancelling the statement sets the same stop flag as the Stop button.
  EXPECT_TRUE(form.StopPressed());

  // The lock is released only after the run, and the rows are then read back to show that the
  // cancelled rebuild left them intact.
  lock.SetText(QStringLiteral("UNLOCK TABLES"));
  lock.ExecSQL();
  locker.Close();
  EXPECT_EQ(FirstColumn(*fresh.record, "SELECT CONCAT(id, ':', IFNULL(v, 'NULL')) FROM t ORDER BY id"),
            "1:one|2:two|3:NULL");
}

TEST_F(ToptimizeFormTest, AWrongPasswordShowsOneBoxAndTheNextConnectionIsOptimized) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Fill(*fresh.record);
  const QString host = server.host + ':' + QString::number(server.port);
  // Both rows reach the same server and database. Only the password differs, so the first row
  // fails to connect and the second still rebuilds both tables.
  Load({{"bad", "{1}", 1, host, "mysql", "not the password"}, {"good", "{2}", 1, host, "mysql", server.password}});
  for (int row = 1; row <= 2; ++row) {
    list->GetDbByRow(row)->user = server.user;
    list->GetDbByRow(row)->database = fresh.name;
  }
  ToptimizeForm form(*list);
  form.Timer1Timer();
  const QString log = ActivityLogText();
  EXPECT_EQ(boxes->shown.size(), 1) << log.toStdString();
  EXPECT_TRUE(log.contains("ERROR"));
  EXPECT_LT(log.indexOf("Database: bad"), log.indexOf("Database: good"));
  EXPECT_EQ(log.count(" FORCE"), 2);
  EXPECT_TRUE(log.endsWith(": Finish"));
}

TEST_F(ToptimizeFormTest, TheDialogRunsModally) {
  // A single SQLite connection needs no server, so this test runs without MariaDB.
  Load({{"lite", "{3}", 1, "lite:1", "SQLite", "x"}});
  list->GetDbByRow(1)->database = data.filePath("lite.db");
  auto dialogs = std::make_unique<TScriptedDialogs>();
  TScriptedDialogs* shown = dialogs.get();
  dialogs->handlers.emplace_back([](QObject* dialog) {
    auto* form = qobject_cast<ToptimizeForm*>(dialog);
    if (form != nullptr) form->Timer1Timer();
    return 0;
  });
  Platform().setDialogs(std::move(dialogs));
  RunOptimizeDialog(*list, nullptr);
  EXPECT_EQ(shown->dialogsShown, QStringList{"optimizeForm"});
  EXPECT_TRUE(ActivityLogText().endsWith(": Finish"));
}
} // namespace
