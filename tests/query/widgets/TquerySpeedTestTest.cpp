// SPDX-License-Identifier: GPL-3.0-or-later
// The speed test window: opened from a query tab's "RUN n x", measured runs side by side with
// their marks, "Stop", Cancel of a long statement, deleting a column and the CSV export.
#include "query/widgets/TquerySpeedTest.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "platform/Platform.h"
#include "platform/real/SystemClock.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "query/SpeedTestGrid.h"
#include "query/TParameter.h"
#include "query/widgets/TqueryTab.h"
#include "query/widgets/TsqlMemo2.h"
#include "support/AccessibleNames.h"
#include "support/TestText.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

namespace {
// A thousand rows from nothing: each run takes a moment on SQLite.
const QString kThousandRows = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) SELECT x FROM n");

// The parameter list is global, so it is cleared both before and after each test. Scripted dialogs
// are installed before the window is created.
class TquerySpeedTestTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ParameterList().Clear();
    auto dialogs = std::make_unique<TScriptedDialogs>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards and
    // Platform owns the dialogs from then on.
    dialogs_ = dialogs.get();
    Platform().setDialogs(std::move(dialogs));
    window = std::make_unique<TquerySpeedTest>();
  }
  void TearDown() override {
    // The window is destroyed first, while the hooks and platform it may have used still exist.
    // Only then are the hooks emptied, so nothing set during one test carries into the next.
    window.reset();
    SetStatementWaitHook({});
    SetCommandBreathHook({});
    ParameterList().Clear();
    TLiveCatalogTest::TearDown();
  }
  void OpenSqlite() {
    sqlite = SqliteRecord(dir.filePath(QStringLiteral("speed.db")));
    ASSERT_TRUE(sqlite->dbConnect());
  }
  // Counts how many times sql occurs in the activity log; the tests use it as the number of times
  // the statement ran.
  int Statements(const QString& sql) const { return ActivityLogText().count(sql); }

  QTemporaryDir dir;
  std::unique_ptr<TDb> sqlite;
  TScriptedDialogs* dialogs_ = nullptr;
  std::unique_ptr<TquerySpeedTest> window;
};

// The speed-test entry in ComboBox1 appears on MariaDB, so the test needs a server. The handler
// only inspects the dialog instead of running it.
TEST_F(TquerySpeedTestTest, ARunEntryOpensTheWindowWithTheRewrittenTextAndCount) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TqueryTab tab(nullptr, fresh.record.get());
  EXPECT_FALSE(tab.ComboBox1->isHidden());
  tab.SqlQuery->setText(QStringLiteral("select 1"));
  QString shown;
  QString count;
  dialogs_->handlers.emplace_back([&](QObject* dialog) {
    auto* speed = qobject_cast<TquerySpeedTest*>(dialog);
    shown = speed->SqlQuery->text();
    count = speed->Iterations->text();
    EXPECT_TRUE(speed->QueryGrid->isHidden());
    return 0;
  });
  // setCurrentIndex does not emit activated, so the signal is emitted by hand. Entry 1 rewrites
  // the text with SQL_NO_CACHE and passes on 100 runs.
  tab.ComboBox1->setCurrentIndex(1);
  emit tab.ComboBox1->activated(1);
  EXPECT_EQ(dialogs_->dialogsShown, QStringList({"querySpeedTest"}));
  EXPECT_EQ(shown, QStringLiteral("SELECT SQL_NO_CACHE 1"));
  EXPECT_EQ(count, QStringLiteral("100"));
  // An entry without a count is an internal error.
  tab.ComboBox1->setItemText(0, QStringLiteral("RUN x"));
  tab.ComboBox1->setCurrentIndex(0);
  emit tab.ComboBox1->activated(0);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.first().text, QStringLiteral("Internal error n. 1851"));
  EXPECT_EQ(dialogs_->dialogsShown.size(), 1);
}

TEST_F(TquerySpeedTestTest, TwoRunsSideBySideAreMarkedAndAColumnCanGo) {
  OpenSqlite();
  // Each click runs 100 times, which gives 200 statements in the log. The grid then has column 0
  // plus one column per run.
  window->Prepare(QStringLiteral("SELECT 1"), 100);
  window->Button5Click();
  window->Button5Click();
  const TStringGrid& grid = window->Grid();
  EXPECT_FALSE(window->QueryGrid->isHidden());
  ASSERT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(Statements(QStringLiteral("SELECT 1")), 200);
  for (int col = 1; col <= 2; ++col) {
    // Row 0 of each run column holds the statement, and ROW_AVG holds a time in milliseconds.
    EXPECT_EQ(grid.Cell(col, 0), QStringLiteral("SELECT 1"));
    EXPECT_TRUE(grid.Cell(col, ROW_AVG).endsWith(QStringLiteral(" ms"))) << grid.Cell(col, ROW_AVG).toStdString();
  }
  // The standing test clock makes both equally fast.
  EXPECT_EQ(grid.Cell(1, ROW_MIN), QStringLiteral("MIN"));
  EXPECT_EQ(grid.Cell(2, ROW_MIN), QStringLiteral("MIN"));
  // The first delete removes a run column, going from 3 to 2. The second leaves the count at 2.
  window->DeleteColumn(1);
  EXPECT_EQ(grid.ColCount(), 2);
  window->DeleteColumn(1);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(UnnamedControls(window.get()), QStringList());
}

TEST_F(TquerySpeedTestTest, StopEndsALongRunAfterTheCurrentQuery) {
  // A real clock is used so that time passes between runs. The 300 ms single-shot timer can only
  // fire because Button5Click keeps processing events while it runs.
  Platform().setClock(std::make_unique<TSystemClock>());
  OpenSqlite();
  window->Prepare(kThousandRows, 1000);
  window->show();
  bool stopEnabled = false;
  QTimer::singleShot(300, window.get(), [this, &stopEnabled] {
    // This is taken during the run: Stop is enabled and the run button is disabled.
    stopEnabled = window->btnStop->isEnabled() && !window->Button5->isEnabled();
    QTest::mouseClick(window->btnStop, Qt::LeftButton);
  });
  window->Button5Click();
  EXPECT_TRUE(stopEnabled);
  const int runs = Statements(kThousandRows);
  // Between 1 and 999 runs happened, so the stop took effect partway through. The stopped column
  // gets no ROW_SUM, the buttons return to their idle state, and no message appears.
  EXPECT_GT(runs, 0);
  EXPECT_LT(runs, 1000);
  EXPECT_TRUE(window->Grid().Cell(1, ROW_SUM).isEmpty());
  EXPECT_TRUE(window->Button5->isEnabled());
  EXPECT_FALSE(window->btnStop->isEnabled());
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(TquerySpeedTestTest, CancelOfALongStatementOnMariaDbEndsTheRun) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  ASSERT_TRUE(fresh.record->dbConnect());
  // Install provides the progress window whose Cancel button the timer clicks one second into the
  // first SLEEP(5).
  TStatementProgress::Install();
  window->Prepare(QStringLiteral("SELECT SLEEP(5)"), 10);
  window->show();
  QTimer::singleShot(1000, [] {
    if (TStatementProgress* progress = TStatementProgress::Current())
      QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("btnCancelStatement")), Qt::LeftButton);
  });
  const auto started = std::chrono::steady_clock::now();
  window->Button5Click();
  // Finishing in under four seconds means the first five-second sleep was cut short and the
  // remaining runs never started. The column stays empty, and a single message is shown.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  EXPECT_TRUE(window->Grid().Cell(1, 1).isEmpty());
  EXPECT_TRUE(window->Grid().Cell(1, ROW_AVG).isEmpty());
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(window->Button5->isEnabled());
}

TEST_F(TquerySpeedTestTest, TheCsvExportWritesTheWholeGrid) {
  OpenSqlite();
  // The statement contains a semicolon, a CRLF and double quotes, to exercise CSV quoting.
  window->Prepare(QStringLiteral("SELECT 'a;b',\r\n\"x\""), 10);
  window->Button5Click();
  auto files = std::make_unique<TScriptedFileDialogs>();
  // The answer has no extension; the file is expected as speed.csv.
  files->answers.push_back({dir.filePath(QStringLiteral("speed"))});
  Platform().setFileDialogs(std::move(files));
  window->ExportTableClick();
  QFile written(dir.filePath(QStringLiteral("speed.csv")));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(written.readAll()), SpeedTestCsv(window->Grid()));
  // Each field is in double quotes with inner quotes doubled, and fields are separated by
  // semicolons. The first line is an empty corner cell and the statement, and the next row starts
  // with "1x".
  EXPECT_TRUE(SpeedTestCsv(window->Grid()).startsWith(QStringLiteral("\"\";\"SELECT 'a;b',\r\n\"\"x\"\"\"\r\n\"1x\";")));
}

TEST_F(TquerySpeedTestTest, FirebirdFillsAColumn) {
  KESTREL_REQUIRE_FIREBIRD(server);
  const std::unique_ptr<TDb> firebird = FirebirdRecord(server);
  ASSERT_TRUE(firebird->dbConnect());
  window->Prepare(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), 10);
  window->Button5Click();
  // Every row from 1 through ROW_AVG of the single run column must be filled; the loop streams the
  // row number on failure.
  for (int row = 1; row <= ROW_AVG; ++row) EXPECT_FALSE(window->Grid().Cell(1, row).isEmpty()) << row;
  EXPECT_TRUE(boxes->shown.isEmpty());
}
} // namespace
