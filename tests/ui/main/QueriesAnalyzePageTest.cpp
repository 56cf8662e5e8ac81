// SPDX-License-Identifier: GPL-3.0-or-later
// The "Queries analyze" page on a connection list of its own, its statements answered by a
// recording runner: the buttons, a sampling and a display step, "Analyze query", "Clear",
// a failing step (one box, the sampler stopped), a turn skipped while a statement runs, and
// the "All databases" rotation.
#include "catalog/connlist/ConnectionListFixture.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "query/ProcessSampling.h"
#include "ui/dialogs/TAnalyzeQuery.h"
#include "ui/main/TQueriesAnalyzePage.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
// These are the column names of the rows queued as the MsSql sampler's answer, and each queued row
// follows this order.
const QStringList kDmvColumns{"transaction_id", "text", "session_id", "status", "command", "cpu_time", "total_elapsed_time"};

class QueriesAnalyzePageTest : public TConnectionListTest {
protected:
  void SetUp() override {
    TConnectionListTest::SetUp();
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
  }
  TScriptedDialogs* dialogs = nullptr;
  // The runner records every statement it receives and answers with queued rows or errors. It acts
  // as MsSql unless a test changes its engine.
  TRecordingSqlRunner runner{TEngine::MsSql};
};

TEST_F(QueriesAnalyzePageTest, SamplesShowsAndAnalyzesMsSqlRequests) {
  Load({{"ms", kA, 1, "db.example", "MsSql"}});
  list->SelectRow(1);
  TQueriesAnalyzePage page(*list);
  page.SetRunner(&runner);
  int reduced = 0;
  page.SetReducePanelHook([&] { ++reduced; });
  EXPECT_TRUE(page.ActualDatabaseButton()->isChecked());
  EXPECT_FALSE(page.StopButton()->isEnabled());

  // RunClick calls the reduce hook once, swaps which buttons are enabled, and starts sampling
  // every 50 ms, with a display step every 1000 ms.
  page.RunClick();
  EXPECT_EQ(reduced, 1);
  EXPECT_FALSE(page.RunButton()->isEnabled());
  EXPECT_TRUE(page.StopButton()->isEnabled());
  EXPECT_TRUE(page.ClearButton()->isEnabled());
  EXPECT_TRUE(page.SampleTimer()->isActive());
  EXPECT_EQ(page.SampleTimer()->interval(), 50);
  EXPECT_EQ(page.ShowTimer()->interval(), 1000);

  runner.QueueRows(kDmvColumns, {{"11", "SELECT * FROM t WHERE id = 15", "51", "running", "SELECT", "0", "0"},
                                 {"12", "SELECT * FROM t WHERE id = 7", "52", "running", "SELECT", "0", "40"}});
  // A step runs exactly the MsSql sampler statement and restarts the sample timer afterwards.
  ASSERT_TRUE(page.SampleStep());
  EXPECT_EQ(runner.statements, QStringList{MsSqlSamplerSql()});
  EXPECT_TRUE(page.SampleTimer()->isActive());  // on again after its step
  // The display step shows a header plus both requests. Both requests end up in a single QaSql row
  // that shows the first request's text.
  page.ShowStep();
  ASSERT_EQ(page.QaGrid().RowCount(), 3);
  EXPECT_EQ(page.QaGrid().Cell(5, 1) == "1" || page.QaGrid().Cell(5, 2) == "1", true);  // time 0 shows 1
  ASSERT_EQ(page.QaSql().RowCount(), 2);
  EXPECT_EQ(page.QaSql().Row(1), QStringList({"41", "SELECT * FROM t WHERE id = 15"}));

  // The double click must open TAnalyzeQuery on that statement, with a variants grid of 3 rows by
  // 11 columns.
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* dialog = qobject_cast<TAnalyzeQuery*>(object);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return 0;
    EXPECT_EQ(dialog->Example()->toPlainText(), QStringLiteral("SELECT * FROM t WHERE id = 15"));
    EXPECT_EQ(dialog->Variants().RowCount(), 3);
    EXPECT_EQ(dialog->Variants().ColCount(), 11);
    return 0;
  });
  page.QaSqlDblClick(1);
  EXPECT_EQ(dialogs->dialogsShown.size(), 1);

  // Stop halts both timers. Clear empties the processes and leaves both grids with only their
  // header rows.
  page.StopClick();
  EXPECT_TRUE(page.RunButton()->isEnabled());
  EXPECT_FALSE(page.SampleTimer()->isActive());
  EXPECT_FALSE(page.ShowTimer()->isActive());
  page.ClearClick();
  EXPECT_EQ(page.Processes().Count(), 0);
  EXPECT_EQ(page.QaGrid().RowCount(), 1);
  EXPECT_EQ(page.QaSql().RowCount(), 1);
  EXPECT_EQ(boxes->shown.size(), 0);
}

TEST_F(QueriesAnalyzePageTest, AFailingStepShowsOneBoxAndStops) {
  Load({{"ms", kA, 1, "db.example", "MsSql"}});
  list->SelectRow(1);
  TQueriesAnalyzePage page(*list);
  page.SetRunner(&runner);
  page.RunClick();
  // A queued error makes the step fail. It shows one box carrying the server's message, stops both
  // timers and re-enables Run.
  runner.QueueError(QStringLiteral("The user does not have permission to perform this action."));
  EXPECT_FALSE(page.SampleStep());
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown[0].text.contains(QStringLiteral("permission")));
  EXPECT_FALSE(page.Running());
  EXPECT_FALSE(page.SampleTimer()->isActive());
  EXPECT_FALSE(page.ShowTimer()->isActive());
  EXPECT_TRUE(page.RunButton()->isEnabled());
}

TEST_F(QueriesAnalyzePageTest, ATurnIsSkippedWhileAStatementRuns) {
  Load({{"ms", kA, 1, "db.example", "MsSql"}});
  list->SelectRow(1);
  TQueriesAnalyzePage page(*list);
  page.SetRunner(&runner);
  page.RunClick();
  {
    // While this scope is alive, a step returns false without sending any statement, and the
    // sample timer keeps running.
    TStatementRunningScope running;
    EXPECT_FALSE(page.SampleStep());
  }
  EXPECT_TRUE(runner.statements.isEmpty());
  EXPECT_TRUE(page.SampleTimer()->isActive());
}

TEST_F(QueriesAnalyzePageTest, AllDatabasesMovesToTheNextServer) {
  // The SQLite connection sits between the two MySQL ones. In "All databases" mode, steps move
  // from row 1 to row 3 and wrap back to row 1, skipping row 2, and each sends SHOW FULL
  // PROCESSLIST.
  Load({{"m1", kA}, {"lite", kB, 1, "/tmp/x.db", "SQLite"}, {"m2", kC}});
  list->SelectRow(1);
  runner.SetEngine(TEngine::MySql);
  TQueriesAnalyzePage page(*list);
  page.SetRunner(&runner);
  QList<int> selected;
  // The hook records each row the page picks and then selects it in the list.
  page.SetSelectRowHook([&](int row) {
    selected << row;
    list->SelectRow(row);
  });
  page.AllDatabasesButton()->setChecked(true);
  EXPECT_TRUE(page.SampleStep());
  EXPECT_TRUE(page.SampleStep());
  EXPECT_EQ(selected, QList<int>({3, 1}));
  EXPECT_EQ(runner.statements, QStringList({"SHOW FULL PROCESSLIST", "SHOW FULL PROCESSLIST"}));
}
} // namespace
