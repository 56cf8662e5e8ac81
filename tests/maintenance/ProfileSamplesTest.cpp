// SPDX-License-Identifier: GPL-3.0-or-later
// The data profiler's samples, change logs and fingerprint, on the clock and desktop seams.
#include "foundation/grid/TStringGrid.h"
#include "maintenance/ProfileSamples.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDesktop.h"

#include <gtest/gtest.h>

namespace {
// Checks the profiler's sample grid, message log, texts and result fingerprint, with a scripted
// clock and desktop installed in the platform. StatAddLine appends at most one row per time unit
// with the count, the change from the previous sample and the change from the first. Row 0 holds
// the average of recent rows. AddMessage renews the time of an unchanged last message, or appends
// it and beeps. The clock starts two seconds before a full hour, so tests cross a minute and an
// hour.
class ProfileSamplesTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto scriptedClock = std::make_unique<TScriptedClock>();
    clock = scriptedClock.get();
    clock->current = QDateTime(QDate(2024, 1, 5), QTime(9, 59, 58));
    Platform().setClock(std::move(scriptedClock));
    auto scriptedDesktop = std::make_unique<TScriptedDesktop>();
    desktop = scriptedDesktop.get();
    Platform().setDesktop(std::move(scriptedDesktop));
    // The grid starts cleared, so row 0 is the summary and samples begin at row 1.
    ClearSamples(grid);
  }
  TScriptedClock* clock = nullptr;
  TScriptedDesktop* desktop = nullptr;
  TStringGrid grid;
};

TEST_F(ProfileSamplesTest, ChangesAndTimeTextsHaveTheirForms) {
  EXPECT_EQ(ChangeText(3), "+3");
  EXPECT_EQ(ChangeText(0), "0");
  EXPECT_EQ(ChangeText(-2), "-2");
  EXPECT_EQ(SampleTimeText(TSampleUnit::Seconds), "09:59:58");
  EXPECT_EQ(SampleTimeText(TSampleUnit::Minutes), "09:59");
  EXPECT_EQ(SampleTimeText(TSampleUnit::Hours), "09");
}

TEST_F(ProfileSamplesTest, OneSampleATimeTextWithChangesAgainstThePreviousAndTheFirst) {
  EXPECT_TRUE(StatAddLine(grid, TSampleUnit::Seconds, 5));
  EXPECT_EQ(grid.Row(1), (QStringList{"09:59:58", "5", "0", "0"}));
  EXPECT_FALSE(StatAddLine(grid, TSampleUnit::Seconds, 9)) << "the same second";
  EXPECT_EQ(grid.RowCount(), 2);
  clock->advanceMs(1000);
  EXPECT_TRUE(StatAddLine(grid, TSampleUnit::Seconds, 8));
  clock->advanceMs(1000);
  EXPECT_TRUE(StatAddLine(grid, TSampleUnit::Seconds, 6));
  // 8 minus 5 gives +3 against both; then 6 minus 8 gives -2 against the previous and 6 minus 5
  // gives +1 against the first.
  EXPECT_EQ(grid.Row(2), (QStringList{"09:59:59", "8", "+3", "+3"}));
  EXPECT_EQ(grid.Row(3), (QStringList{"10:00:00", "6", "-2", "+1"}));
  EXPECT_EQ(grid.Row(0), (QStringList{"AVG (last 3 records)", "6", "0", "+1"})) << "19/3, 1/3, 4/3";

  TStringGrid minutes;
  ClearSamples(minutes);
  clock->current = QDateTime(QDate(2024, 1, 5), QTime(10, 0, 0));
  EXPECT_TRUE(StatAddLine(minutes, TSampleUnit::Minutes, 1));
  clock->advanceMs(59000);
  // 59 seconds later is still the same minute, so it is refused; one more second reaches the next
  // minute.
  EXPECT_FALSE(StatAddLine(minutes, TSampleUnit::Minutes, 2));
  clock->advanceMs(1000);
  EXPECT_TRUE(StatAddLine(minutes, TSampleUnit::Minutes, 2));
  EXPECT_EQ(minutes.Row(2), (QStringList{"10:01", "2", "+1", "+1"}));
}

TEST_F(ProfileSamplesTest, TheSummaryAveragesTheLastTenSamplesHalvesToEven) {
  const QList<qint64> values{100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5};
  for (qint64 value : values) {
    // One sample per second, so every value gets its own row: 15 samples plus the summary row.
    ASSERT_TRUE(StatAddLine(grid, TSampleUnit::Seconds, value));
    clock->advanceMs(1000);
  }
  ASSERT_EQ(grid.RowCount(), 16);
  // Samples 6 to 15: counts 25/10, changes -95/10, against the first -975/10.
  EXPECT_EQ(grid.Row(0), (QStringList{"AVG (last 10 records)", "2", "-10", "-98"}));
}

TEST_F(ProfileSamplesTest, AnUnchangedMessageRenewsItsTimeAndAChangeAddsALineWithABeep) {
  QStringList log;
  // The first message beeps; repeating the same text only replaces its timestamp.
  EXPECT_TRUE(AddMessage(log, "Records: 3"));
  EXPECT_EQ(log, QStringList{"09:59:58 | Records: 3"});
  EXPECT_EQ(desktop->beeps, 1);
  clock->advanceMs(2000);
  EXPECT_FALSE(AddMessage(log, "Records: 3"));
  EXPECT_EQ(log, QStringList{"10:00:00 | Records: 3"});
  EXPECT_EQ(desktop->beeps, 1);
  EXPECT_TRUE(AddMessage(log, "Records: 4"));
  EXPECT_EQ(log, (QStringList{"10:00:00 | Records: 3", "10:00:00 | Records: 4"}));
  EXPECT_EQ(desktop->beeps, 2);
  // Empty messages never match the previous one, so each is appended and beeps.
  EXPECT_TRUE(AddMessage(log, ""));
  EXPECT_TRUE(AddMessage(log, "")) << "an empty message is always a change";
  EXPECT_EQ(desktop->beeps, 4);
}

TEST_F(ProfileSamplesTest, TheFingerprintReadsTheGridColumnByColumnWithoutTheHeader) {
  TStringGrid result(3, 3);
  result.SetRowCells(0, {"", "id", "name"});
  result.SetRowCells(1, {".", "1", "é"});
  result.SetRowCells(2, {".", "2", ""});
  // The fingerprint is a hex MD5 over the cells below the header, read column by column.
  EXPECT_EQ(ResultFingerprint(result), "0294fd723d43ae6b0f1084515e9c5283") << "MD5 of |.|.|1|2|é|";
  // Changing one body cell must change the fingerprint.
  result.SetCell(2, 2, "x");
  EXPECT_NE(ResultFingerprint(result), "0294fd723d43ae6b0f1084515e9c5283");
}
} // namespace
