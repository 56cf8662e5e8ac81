// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping a running statement from another thread: the call ends soon after the cancel
// with one "Cancelled after … s" report, the log says what became of an open transaction,
// and the connection runs the next statement.
#include "SqlTestSupport.h"

#include "foundation/sql/DbCancel.h"
#include "foundation/sql/TDbTask.h"
#include "support/WaitUntil.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Asks the connection to cancel, from a thread of its own, once `ready` has returned.
class TCancelLater {
public:
  TCancelLater(TDbConnection& connection, std::function<void()> ready)
      : thread_([this, &connection, ready = std::move(ready)] {
          ready();
          // The statement may still be on its way to the thread; wait until it runs.
          WaitUntil([&connection] { return connection.RunningTask() != nullptr; });
          outcome_ = connection.Cancel();
          at_ = Clock::now();
        }) {}
  ~TCancelLater() { Join(); }
  TCancelLater(const TCancelLater&) = delete;
  TCancelLater& operator=(const TCancelLater&) = delete;
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  TCancelOutcome Outcome() const { return outcome_; }
  Clock::time_point At() const { return at_; }

private:
  std::atomic<TCancelOutcome> outcome_{TCancelOutcome::NothingRunning};
  Clock::time_point at_;
  std::thread thread_;
};

// For a statement that has run for `delay` (the time its cancel report tells).
std::function<void()> After(std::chrono::milliseconds delay) {
  return [delay] { std::this_thread::sleep_for(delay); };
}

// For a statement that has reached the MariaDB server: waits until the server's process
// list shows a statement containing `marker`, asked on a connection of its own.
std::function<void()> OnceOnTheServer(const TConnectionSettings& settings, const QString& marker) {
  return [settings, marker] {
    const QString name = QStringLiteral("kestrel_test_process_list");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(settings.qtDriver, name);
      db.setHostName(settings.hostName);
      db.setPort(settings.port > 0 ? settings.port : -1);
      db.setUserName(settings.userName);
      db.setPassword(settings.password);
      ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
      QSqlQuery look(db);
      look.prepare(QStringLiteral("SELECT count(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE ? AND ID <> CONNECTION_ID()"));
      look.addBindValue(QStringLiteral("%") + marker + QStringLiteral("%"));
      EXPECT_TRUE(WaitUntil([&look] { return look.exec() && look.next() && look.value(0).toInt() > 0; }));
      look.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  };
}

QString LastLogLine() { return LogLines().value(LogLines().size() - 1); }

// Runs the runner's text as the query tab does; returns the message it failed with.
QString RunExpectingCancel(ISqlRunner& runner, TCancelLater& cancel, Clock::duration* afterCancel) {
  QString message;
  try {
    runner.OpenOrExecuteRows();
    ADD_FAILURE() << "the statement was not stopped";
  } catch (const ESqlCancelled& e) {
    message = e.Message();
  }
  const Clock::time_point returned = Clock::now();
  cancel.Join();
  *afterCancel = returned - cancel.At();
  return message;
}
} // namespace

TEST_F(TSqliteTest, CancelStopsALongQueryAndTheConnectionRunsTheNextOne) {
  runner_.SetText(kSqliteLong);
  TCancelLater cancel(connection_, After(1000ms));
  Clock::duration afterCancel{};
  const QString message = RunExpectingCancel(runner_, cancel, &afterCancel);
  EXPECT_EQ(cancel.Outcome(), TCancelOutcome::Sent);
  EXPECT_LT(afterCancel, 2s);
  EXPECT_TRUE(message.contains(QStringLiteral("Cancelled after 1.")) || message.contains(QStringLiteral("Cancelled after 2.")))
      << message.toStdString();
  // Reported once: one box, one error line in the log.
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_TRUE(boxes_->shown[0].text.contains(QStringLiteral("Cancelled after")));
  EXPECT_TRUE(LastLogLine().startsWith(QStringLiteral("/* ERROR: Cancelled after"))) << LastLogLine().toStdString();
  EXPECT_EQ(LogLines().filter(QStringLiteral("Cancelled after")).size(), 1);

  runner_.SetText(QStringLiteral("select 1"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 1);
}

TEST_F(TSqliteTest, CancelledWriteInsideATransactionSaysTheEngineRolledItBack) {
  Exec(QStringLiteral("CREATE TABLE t (x INTEGER)"));
  runner_.SetText(QStringLiteral("BEGIN"));
  runner_.ExecSQL();
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (1)"));
  runner_.ExecSQL();
  runner_.SetText(QStringLiteral(
      "INSERT INTO t WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000000000) SELECT x FROM n"));
  TCancelLater cancel(connection_, After(500ms));
  Clock::duration afterCancel{};
  RunExpectingCancel(runner_, cancel, &afterCancel);
  EXPECT_LT(afterCancel, 2s);
  EXPECT_TRUE(LastLogLine().startsWith(QStringLiteral("/* ERROR: Cancelled after 0.")));
  EXPECT_TRUE(LastLogLine().endsWith(QStringLiteral(" s. The engine rolled back the open transaction. */"))) << LastLogLine().toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
}

TEST_F(TSqliteTest, CancelWithNothingRunningDoesNothing) {
  EXPECT_EQ(connection_.Cancel(), TCancelOutcome::NothingRunning);
  runner_.SetText(QStringLiteral("select 2"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 2);
}

TEST_F(TSqliteTest, FetchProgressCountsRowsOfTheRunningStatement) {
  std::atomic<qint64> seen{0};
  std::atomic<bool> stop{false};
  std::thread watcher([&] {
    while (!stop) {
      if (const auto task = connection_.RunningTask()) seen = std::max<qint64>(seen, task->Rows());
      std::this_thread::sleep_for(1ms);
    }
  });
  runner_.SetText(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000000) SELECT x FROM n"));
  runner_.Open();
  stop = true;
  watcher.join();
  EXPECT_EQ(runner_.RecordCount(), 3000000);
  EXPECT_GT(seen.load(), 0);
  EXPECT_LE(seen.load(), 3000000);
}

TEST_F(TMariaDbTest, CancelStopsSleepOnTheServerAndKeepsTheTransactionOpen) {
  KESTREL_CONNECT_MARIADB();
  Exec(QStringLiteral("CREATE TABLE t (x INT) ENGINE=InnoDB"));
  runner_.SetText(QStringLiteral("START TRANSACTION"));
  runner_.ExecSQL();
  runner_.SetText(QStringLiteral("INSERT INTO t VALUES (7)"));
  runner_.ExecSQL();
  runner_.SetText(QStringLiteral("select sleep(20) /* kestrel cancel test */"));
  TCancelLater cancel(connection_, OnceOnTheServer(connection_.Settings(), QStringLiteral("kestrel cancel test")));
  Clock::duration afterCancel{};
  const QString message = RunExpectingCancel(runner_, cancel, &afterCancel);
  EXPECT_EQ(cancel.Outcome(), TCancelOutcome::Sent);
  EXPECT_LT(afterCancel, 2s);
  EXPECT_TRUE(message.contains(QStringLiteral("Cancelled after"))) << message.toStdString();
  EXPECT_EQ(LogLines().filter(QStringLiteral("Cancelled after")).size(), 1);
  EXPECT_TRUE(LastLogLine().endsWith(QStringLiteral(" s. The open transaction is still open: commit or roll it back. */")))
      << LastLogLine().toStdString();

  // The server no longer runs it, and the connection works on, inside its transaction.
  TDbConnection watcher(QStringLiteral("kestrel_test_watcher"));
  ASSERT_TRUE(watcher.Open(connection_.Settings()));
  TSql look(watcher);
  look.SetText(QStringLiteral("SELECT count(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE '%kestrel cancel test%' "
                              "AND ID <> CONNECTION_ID()"));
  look.Open();
  EXPECT_EQ(look.Fields(0).AsInteger(), 0);
  watcher.Close();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
  runner_.SetText(QStringLiteral("select 1"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 1);
  Exec(QStringLiteral("ROLLBACK"));
}

TEST_F(TMariaDbTest, AbortEndsAStatementWaitingForTheServerAndTheNextOpenWorks) {
  KESTREL_CONNECT_MARIADB();
  // What Cancel does when the server cannot be reached to be told to stop.
  std::thread aborter([this] {
    // Sent or about to be: either way the statement then waits on a closed connection.
    EXPECT_TRUE(WaitUntil([this] { return connection_.RunningTask() != nullptr; }));
    EXPECT_TRUE(connection_.Abort());
  });
  runner_.SetText(QStringLiteral("SELECT SLEEP(20)"));
  const Clock::time_point started = Clock::now();
  EXPECT_THROW(runner_.Open(), ESqlConnectionLost);
  aborter.join();
  EXPECT_LT(Clock::now() - started, 3s);
  EXPECT_FALSE(connection_.Connected());
  ASSERT_TRUE(connection_.Open(connection_.Settings()));
  runner_.SetText(QStringLiteral("select 1"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 1);
}

TEST(KillMySqlQueryTest, AServerOutOfReachIsReportedAsNotTold) {
  TConnectionSettings nowhere;
  nowhere.qtDriver = QStringLiteral("QMARIADB");
  nowhere.hostName = QStringLiteral("127.0.0.1");
  nowhere.port = 1;  // nothing listens there
  nowhere.userName = QStringLiteral("nobody");
  EXPECT_FALSE(KillMySqlQuery(nowhere, 42));
}
