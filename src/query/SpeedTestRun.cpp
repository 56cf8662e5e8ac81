// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SpeedTestRun.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/ServerLineBreaks.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TStopwatch.h"
#include "query/SpeedTestGrid.h"

// The statement is converted by ServerLineBreaks once, here, so every repetition sends the same
// text without converting it again.
TSpeedTestRun::TSpeedTestRun(ISqlRunner& runner, TStringGrid& grid, int col, const QString& sql, int iterations)
    : runner_(runner), grid_(grid), col_(col), sql_(ServerLineBreaks(sql, runner.Engine())), iterations_(iterations) {}

bool TSpeedTestRun::RunOnce() {
  // Parameters are cleared before every run, so nothing bound earlier goes along with this
  // statement.
  runner_.Params().ClearAll();
  runner_.SetText(sql_);
  try {
    runner_.Open();
  } catch (const ESqlNoResultSet&) {
    // It ran all the same.
  } catch (const ESqlError& e) {
    // A cancellation is told apart by its dynamic type; its error is logged without the statement
    // attached.
    const bool cancelled = dynamic_cast<const ESqlCancelled*>(&e) != nullptr;
    runner_.FLastError = e.Message();
    Log().AddSql(sql_);
    Log().AddError(e.Message(), cancelled ? QString() : sql_);
    // The runner is closed on failure as well, so it is not left open.
    runner_.Close();
    return false;
  }
  runner_.Close();
  return true;
}

TSpeedTestOutcome TSpeedTestRun::Run() {
  stopAsked_ = false;
  // Integer division: 25 iterations give 2 per block, 20 runs in all; fewer than 10 run nothing.
  const int perBlock = iterations_ / kSpeedTestBlocks;
  const TStopwatch total = TStopwatch::StartNew();
  for (int block = 1; block <= kSpeedTestBlocks; ++block) {
    const TStopwatch watch = TStopwatch::StartNew();
    for (int i = 0; i < perBlock; ++i) {
      if (!RunOnce()) return TSpeedTestOutcome::Failed;
      if (afterEachRun) afterEachRun();
      // Stop is checked after afterEachRun, so a stop asked there takes effect before the next
      // run; a block left unfinished writes no time.
      if (stopAsked_) return TSpeedTestOutcome::Stopped;
    }
    // The row index equals the block number, rows 1 to 10.
    grid_.SetCell(col_, block, ISqlRunner::StopwatchToStr(watch));
  }
  grid_.SetCell(col_, ROW_SUM, ISqlRunner::StopwatchToStr(total));
  // With zero iterations the average is 0 instead of a division by zero.
  const double average = iterations_ > 0 ? total.ElapsedMs() / iterations_ : 0.0;
  grid_.SetCell(col_, ROW_AVG, SpeedTestAverageText(average));
  return TSpeedTestOutcome::Done;
}
