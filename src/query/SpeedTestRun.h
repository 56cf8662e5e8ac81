// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One measured run of the speed test: the statement runs in ten equal blocks of
// iterations ÷ 10 (a count below ten runs nothing), each run opened (all rows fetched and
// logged) and closed; every block's time, the total and the average per query go into the
// run's grid column as they are known.
#include <QString>
#include <functional>

class ISqlRunner;
class TStringGrid;

enum class TSpeedTestOutcome { Done, Stopped, Failed };

class TSpeedTestRun {
public:
  // `sql` as the editor holds it; the server gets its line breaks (ServerLineBreaks.h).
  TSpeedTestRun(ISqlRunner& runner, TStringGrid& grid, int col, const QString& sql, int iterations);

  // Called after every single run: the window lets its events through here now and then,
  // and a Stop asked meanwhile ends the run before the next one.
  std::function<void()> afterEachRun;
  void AskStop() { stopAsked_ = true; }

  // Runs the blocks. A failing or cancelled statement ends the run and is reported once, in
  // the log and a box (offered to the assistant unless the user cancelled it); the cells
  // written so far stay. A statement that returns no result set counts as run.
  TSpeedTestOutcome Run();

private:
  // One run of the statement; false when it failed (reported).
  bool RunOnce();

  ISqlRunner& runner_;
  TStringGrid& grid_;
  int col_;
  QString sql_;  // as the server gets it
  int iterations_;
  bool stopAsked_ = false;
};
