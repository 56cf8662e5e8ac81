// SPDX-License-Identifier: GPL-3.0-or-later
// One speed-test run on a recording runner whose every statement moves the scripted clock.
#include "query/SpeedTestRun.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TRecordingSqlRunner.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "query/SpeedTestGrid.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
const QString kSpeedSql = QStringLiteral("SELECT 1");

class SpeedTestRunTest : public ::testing::Test {
protected:
  // The scripted clock and message boxes are handed over to Platform(), and the raw pointers kept
  // here let the tests drive the clock and read the shown boxes.
  void SetUp() override {
    auto clock = std::make_unique<TScriptedClock>();
    clock_ = clock.get();
    Platform().setClock(std::move(clock));
    auto boxes = std::make_unique<TScriptedMessageBoxes>();
    boxes_ = boxes.get();
    Platform().setMessageBoxes(std::move(boxes));
    Log().Reset();
    // Each statement advances the clock by exactly 3 ms and counts itself; the call numbered
    // failAt_ fails, and the default -1 never matches.
    runner_.responder = [this](const QString&) {
      clock_->advanceMs(3);
      ++calls_;
      if (calls_ == failAt_) return TCannedReply::Failure(QStringLiteral("no such table: t"));
      return TCannedReply::Table({QStringLiteral("1")}, {{QStringLiteral("1")}});
    };
  }
  void TearDown() override { Log().Reset(); }

  // Builds a fresh grid for the given number of iterations, runs the statement into its first
  // column and, after each run, asks the run to stop once the call count reaches stopAt_.
  TSpeedTestOutcome RunTimes(int iterations) {
    SpeedTestGridInit(grid_, iterations);
    const int col = SpeedTestNewColumn(grid_, true, kSpeedSql);
    TSpeedTestRun run(runner_, grid_, col, kSpeedSql, iterations);
    run.afterEachRun = [&run, this] {
      if (calls_ == stopAt_) run.AskStop();
    };
    return run.Run();
  }
  // Expected block text such as "0.003 s.", built with the current locale's decimal point so the
  // test does not depend on the locale.
  static QString Seconds(const char* threeDigits) {
    return QLatin1Char('0') + QLocale().decimalPoint() + QLatin1String(threeDigits) + QStringLiteral(" s.");
  }
  // The per-block cells of run column 1, rows 1 to kSpeedTestBlocks.
  QStringList Blocks() const {
    QStringList blocks;
    for (int row = 1; row <= kSpeedTestBlocks; ++row) blocks.append(grid_.Cell(1, row));
    return blocks;
  }

  TScriptedClock* clock_ = nullptr;
  TScriptedMessageBoxes* boxes_ = nullptr;
  TRecordingSqlRunner runner_{TEngine::MySql};
  TStringGrid grid_;
  int calls_ = 0;
  int failAt_ = -1;
  int stopAt_ = -1;
};

// Ten runs spread over the ten blocks give one run per block: 3 ms each is "0.003 s.", the sum is
// 30 ms and the average 3 ms.
TEST_F(SpeedTestRunTest, TenRunsAreOnePerBlockWithExactTimes) {
  EXPECT_EQ(RunTimes(10), TSpeedTestOutcome::Done);
  EXPECT_EQ(runner_.statements, QStringList(10, kSpeedSql));
  EXPECT_EQ(Blocks(), QStringList(10, Seconds("003")));
  EXPECT_EQ(grid_.Cell(1, ROW_SUM), Seconds("030"));
  EXPECT_EQ(grid_.Cell(1, ROW_AVG), QStringLiteral("3 ms"));
  EXPECT_TRUE(boxes_->shown.isEmpty());
}

// Nine iterations run no statement at all, yet every block still reads zero seconds and the
// average is "0 ms".
TEST_F(SpeedTestRunTest, FewerThanTenRunsRunNothing) {
  EXPECT_EQ(RunTimes(9), TSpeedTestOutcome::Done);
  EXPECT_TRUE(runner_.statements.isEmpty());
  EXPECT_EQ(Blocks(), QStringList(10, Seconds("000")));
  EXPECT_EQ(grid_.Cell(1, ROW_AVG), QStringLiteral("0 ms"));
}

// Twenty iterations mean two runs per block, 6 ms each. Failing call 7 stops the run in block 4,
// so only blocks 1 to 3 are written, no average appears, and one message box carries the database
// error.
TEST_F(SpeedTestRunTest, AFailureStopsTheRunAndKeepsTheWrittenCells) {
  failAt_ = 7;  // the second run of block 4
  EXPECT_EQ(RunTimes(20), TSpeedTestOutcome::Failed);
  EXPECT_EQ(runner_.statements.size(), 7);
  QStringList expected(3, Seconds("006"));
  expected += QStringList(7, QString());
  EXPECT_EQ(Blocks(), expected);
  EXPECT_TRUE(grid_.Cell(1, ROW_AVG).isEmpty());
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_TRUE(boxes_->shown.first().text.contains(QStringLiteral("no such table: t")));
  EXPECT_EQ(runner_.FLastError, QStringLiteral("no such table: t"));
}

// Stopping after call 5 ends the run before block 1's ten runs are complete, so neither that block
// nor the sum is written, and no box is shown.
TEST_F(SpeedTestRunTest, StopEndsTheRunAfterTheCurrentQuery) {
  stopAt_ = 5;
  EXPECT_EQ(RunTimes(100), TSpeedTestOutcome::Stopped);
  EXPECT_EQ(runner_.statements.size(), 5);
  EXPECT_TRUE(grid_.Cell(1, 1).isEmpty());
  EXPECT_TRUE(grid_.Cell(1, ROW_SUM).isEmpty());
  EXPECT_TRUE(boxes_->shown.isEmpty());
}

// 40 runs of 0.25 ms each, four per block, give 1 ms per block, 10 ms in all and an average of
// 0.25 ms, so times below a millisecond are not lost.
TEST_F(SpeedTestRunTest, RunsShorterThanAMillisecondStillCount) {
  runner_.responder = [this](const QString&) {
    clock_->advanceNs(250000);
    return TCannedReply::Table({QStringLiteral("1")}, {{QStringLiteral("1")}});
  };
  EXPECT_EQ(RunTimes(40), TSpeedTestOutcome::Done);
  EXPECT_EQ(Blocks(), QStringList(10, Seconds("001")));
  EXPECT_EQ(grid_.Cell(1, ROW_SUM), Seconds("010"));
  EXPECT_EQ(grid_.Cell(1, ROW_AVG), QStringLiteral("0.25 ms"));
}

// A reply with no result rows, only an affected-row count, still counts as a timed run: 2 ms each.
TEST_F(SpeedTestRunTest, AStatementWithoutRowsCountsAsRun) {
  runner_.responder = [this](const QString&) {
    clock_->advanceMs(2);
    return TCannedReply::Executed(1);
  };
  EXPECT_EQ(RunTimes(10), TSpeedTestOutcome::Done);
  EXPECT_EQ(grid_.Cell(1, ROW_AVG), QStringLiteral("2 ms"));
}
} // namespace
