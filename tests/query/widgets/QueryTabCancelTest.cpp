// SPDX-License-Identifier: GPL-3.0-or-later
// A long statement started from a query tab is stopped from the progress window: the tab
// shows no half-read rows and says so, the log has the one cancel line, and the next
// statement runs.
#include "catalog/CatalogTestSupport.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "query/widgets/TqueryTab.h"

#include "catalog/TDb.h"
#include "data/DataPaging.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "foundation/text/Numbers.h"
#include "query/TParameter.h"
#include "query/widgets/TsqlMemo2.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The fixture runs statements from a real query tab against live connections and clicks Cancel in
// the progress window.
class QueryTabCancelTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    // The parameter list is emptied and the progress window installed before every test.
    ParameterList().Clear();
    TStatementProgress::Install();
  }
  void TearDown() override {
    // The tab is destroyed first, before the hooks and parameters are cleared and before the base
    // fixture tears down.
    tab.reset();
    SetStatementWaitHook({});
    SetCommandBreathHook({});
    ParameterList().Clear();
    TLiveCatalogTest::TearDown();
  }
  // The tab has no parent and is shown, so the isHidden checks on its grid reflect real
  // visibility.
  void Open(TDb& record) {
    tab = std::make_unique<TqueryTab>(nullptr, &record);
    tab->resize(900, 600);
    tab->show();
  }
  // Types `text`, presses F5 and clicks Cancel in the progress window after a second.
  void RunAndCancel(const char* text) {
    tab->SqlQuery->setFocus();
    tab->SqlQuery->setText(QString::fromUtf8(text));
    // The click is scheduled before F5 because the keyClick returns only when the run has ended,
    // so the timer has to fire while the statement runs.
    QTimer::singleShot(1000, [this] {
      TStatementProgress* progress = TStatementProgress::Current();
      // If no progress window exists, nothing is clicked and windowShown stays false.
      windowShown = progress && progress->isVisible();
      if (!progress) return;
      cancelledAt = Clock::now();
      QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("btnCancelStatement")), Qt::LeftButton);
    });
    QTest::keyClick(tab->SqlQuery, Qt::Key_F5);
    // The time from the Cancel click until F5 returned; ExpectCancelledAndUsable requires it to be
    // under 2 s.
    returnedAfterCancel = Clock::now() - cancelledAt;
  }
  void ExpectCancelledAndUsable(const QString& next) {
    EXPECT_TRUE(windowShown);
    EXPECT_LT(returnedAfterCancel, 2s);
    EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Failed);
    EXPECT_TRUE(tab->QueryGrid->isHidden());
    EXPECT_EQ(tab->lblQueryInfo->text(), QStringLiteral("Cancelled: no rows are shown."));
    // Exactly one cancel line is in the log, and exactly one message box was shown.
    EXPECT_EQ(ActivityLogText().count(QStringLiteral("/* ERROR: Cancelled after")), 1);
    EXPECT_EQ(boxes->shown.size(), 1);
    tab->SqlQuery->setText(next);
    QTest::keyClick(tab->SqlQuery, Qt::Key_F5);
    // The next statement on the same tab gives rows again.
    EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Rows);
  }

  // The number a count query gives on a connection of its own to the same server.
  static qint64 CountOnASecondConnection(const char* query) {
    // A separate named connection opened with the same settings, so the count does not go through
    // the tab's own connection; it is closed before returning.
    TDbConnection watcher(QStringLiteral("kestrel_test_watcher"));
    EXPECT_TRUE(watcher.Open(dbConnection.Settings()));
    TSql look(watcher);
    look.SetText(QString::fromUtf8(query));
    look.Open();
    const qint64 count = look.Fields(0).AsLargeInt();
    watcher.Close();
    return count;
  }

  // A query tab on a new SQLite file, holding `text`.
  void OpenSqliteTab(const QString& text) {
    sqliteRecord = SqliteRecord(sqliteDir.filePath(QStringLiteral("tab.db")));
    Open(*sqliteRecord);
    tab->SqlQuery->setText(text);
  }

  QTemporaryDir sqliteDir;
  std::unique_ptr<TDb> sqliteRecord;
  std::unique_ptr<TqueryTab> tab;
  bool windowShown = false;
  Clock::time_point cancelledAt = Clock::now();
  Clock::duration returnedAfterCancel{};
};
} // namespace

TEST_F(QueryTabCancelTest, ALongSqliteQueryIsCancelledFromTheProgressWindow) {
  QTemporaryDir dir;
  const std::unique_ptr<TDb> record = SqliteRecord(dir.filePath(QStringLiteral("cancel.db")));
  RunOrFail(*record, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"));
  Open(*record);
  // A recursive count up to 2,000,000,000 is still running when the Cancel click comes after one
  // second.
  RunAndCancel("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000000000) SELECT count(*) FROM n");
  ExpectCancelledAndUsable(QStringLiteral("SELECT 1"));
}

TEST_F(QueryTabCancelTest, SleepOnMariaDbIsCancelledFromTheProgressWindow) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  Open(*fresh.record);
  RunAndCancel("select sleep(20)");
  // The server no longer runs it.
  EXPECT_EQ(CountOnASecondConnection("SELECT count(*) FROM information_schema.PROCESSLIST WHERE INFO = 'select sleep(20)'"), 0);
  ExpectCancelledAndUsable(QStringLiteral("select 1"));
}

TEST_F(QueryTabCancelTest, SleepOnPostgresIsCancelledFromTheProgressWindow) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  Open(*fresh.record);
  RunAndCancel("select pg_sleep(30)");
  // Only sessions still active with that exact query text are counted.
  EXPECT_EQ(CountOnASecondConnection("SELECT count(*) FROM pg_stat_activity WHERE query = 'select pg_sleep(30)' AND state = 'active'"),
            0);
  ExpectCancelledAndUsable(QStringLiteral("select 1"));
}

namespace {
// A result too large to wait for: its first rows show while it is fetched; Cancel keeps them.
TEST_F(QueryTabCancelTest, ALargeResultShowsItsFirstRowsWhileFetchedAndCancelKeepsThem) {
  // The result has no practical end: x and the label 'row x' for each x.
  OpenSqliteTab(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000000000) "
                                        "SELECT x, 'row ' || x AS label FROM n"));
  TStringGrid& grid = *tab->dataQuery->dataGrid;
  int rowsWhileRunning = 0;
  QString labelWhileRunning;
  bool gridShownWhileRunning = false;
  QTimer poll;
  poll.setInterval(5);
  // Every 5 ms the poll records the row count, rows text and grid visibility the first time the
  // grid has a data row whose cell (0,1) is not "+". Once rows have been seen and the progress
  // window is visible, it stops itself and clicks Cancel exactly once.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (rowsWhileRunning == 0 && grid.RowCount() > 1 && grid.Cell(0, 1) != QStringLiteral("+")) {
      rowsWhileRunning = grid.RowCount() - 1;
      labelWhileRunning = tab->dataQuery->RowsText();
      gridShownWhileRunning = !tab->QueryGrid->isHidden();
    }
    TStatementProgress* progress = TStatementProgress::Current();
    if (rowsWhileRunning > 0 && progress != nullptr && progress->isVisible()) {
      poll.stop();
      QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("btnCancelStatement")), Qt::LeftButton);
    }
  });
  poll.start();
  QTest::keyClick(tab->SqlQuery, Qt::Key_F5);
  poll.stop();
  ASSERT_GT(rowsWhileRunning, 0);
  // At most 1000 rows show while the result is still being fetched.
  EXPECT_LE(rowsWhileRunning, 1000);
  EXPECT_TRUE(gridShownWhileRunning);
  EXPECT_EQ(labelWhileRunning, RowsLoadedText(rowsWhileRunning, TRowsStill::Fetching));
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Failed);
  EXPECT_FALSE(tab->QueryGrid->isHidden());
  // After Cancel the grid keeps exactly the rows seen while running, below one header row.
  // Cell(1,1) is x of the first row, and Cell(2, n) is the label of the last row kept.
  EXPECT_EQ(grid.RowCount() - 1, rowsWhileRunning);
  EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("1"));
  EXPECT_EQ(grid.Cell(2, rowsWhileRunning), QStringLiteral("row ") + QString::number(rowsWhileRunning));
  EXPECT_EQ(tab->lblQueryInfo->text(),
            QStringLiteral("Cancelled: the first ") + FormatThousands(rowsWhileRunning) + QStringLiteral(" rows are shown."));
  tab->SqlQuery->setText(QStringLiteral("SELECT 1"));
  QTest::keyClick(tab->SqlQuery, Qt::Key_F5);
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Rows);
  // The next statement replaces them: a header row plus one row.
  EXPECT_EQ(grid.RowCount(), 2);
}

// A statement that fails after its first rows showed leaves nothing half-read.
TEST_F(QueryTabCancelTest, AResultThatFailsAfterItsFirstRowsShowsNoneOfThem) {
  // abs() of the smallest integer overflows: the statement fails at its last row.
  OpenSqliteTab(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 400000) "
                                        "SELECT x, CASE WHEN x < 400000 THEN x ELSE abs(x - 400000 - 9223372036854775807 - 1) END FROM n"));
  // Rows 1 to 399,999 are fine, so rows may already have shown when the last row fails; afterwards
  // the grid is hidden and holds at most its header row.
  QTest::keyClick(tab->SqlQuery, Qt::Key_F5);
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Failed);
  EXPECT_TRUE(tab->QueryGrid->isHidden());
  EXPECT_LE(tab->dataQuery->dataGrid->RowCount(), 1);
  EXPECT_EQ(tab->lblQueryInfo->text(), QStringLiteral("The statement failed: no rows are shown."));
}

// A result that ends while its first rows show is shown whole.
TEST_F(QueryTabCancelTest, AResultFetchedToItsEndIsShownWhole) {
  OpenSqliteTab(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000) SELECT x FROM n"));
  QTest::keyClick(tab->SqlQuery, Qt::Key_F5);
  QTest::qWait(20);  // an offer of the first rows still on its way is dropped
  EXPECT_EQ(tab->LastOutcome(), TQueryRunOutcome::Rows);
  // 300,001 rows means the header plus all 300,000 rows.
  ASSERT_EQ(tab->dataQuery->dataGrid->RowCount(), 300001);
  EXPECT_EQ(tab->dataQuery->dataGrid->Cell(1, 300000), QStringLiteral("300000"));
  // The rows text shows loaded / total with a space as the thousands separator.
  EXPECT_EQ(tab->dataQuery->RowsText(), QStringLiteral("300 000 / 300 000"));
}
} // namespace
