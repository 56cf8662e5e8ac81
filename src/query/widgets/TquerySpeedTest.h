// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speed test window (maximised): the statement in an editor, the iteration count, "execute"
// for one measured run, "Stop" (or Esc) to end a run early, and the result grid with a column
// per run. A query tab's "RUN n x" opens it through the dialog seam after Prepare. The program
// makes one (Shared()); a query tab offers "RUN n x" only when there is one.
#include "foundation/grid/TStringGrid.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TSpeedTestRun;
class TStringGridView;
class TsqlMemo2;

class TquerySpeedTest : public QDialog {
  Q_OBJECT
public:
  explicit TquerySpeedTest(QWidget* parent = nullptr);
  ~TquerySpeedTest() override;

  // The window the program made, or nullptr.
  static TquerySpeedTest* Shared();

  // Fills the statement and the iteration count and starts over with an empty, hidden grid.
  void Prepare(const QString& sql, int iterations);
  // "execute": one measured run in a new column (the statement runs on the shared runner,
  // connected by the caller), then the marks.
  void Button5Click();
  // "Stop": the run ends after the statement running now.
  void btnStopClick();
  // "Delete this column" (the menu's column under the cursor): removes result column `col`
  // while more than one is left, and marks again. "Export table to xls": the grid as CSV.
  void DeleteColumn(int col);
  void ExportTableClick();
  bool Running() const { return run_ != nullptr; }

  TsqlMemo2* SqlQuery = nullptr;     // "SqlSpeedQuery"
  QLineEdit* Iterations = nullptr;   // "Iteration count:", read-only
  QPushButton* Button5 = nullptr;    // "execute"
  QPushButton* btnStop = nullptr;    // "Stop", enabled while a run goes on
  TStringGridView* QueryGrid = nullptr;
  QMenu* pmGrid = nullptr;
  QAction* DeleteThisColumn = nullptr;
  QAction* ExportTable = nullptr;
  TStringGrid& Grid() { return grid_; }

protected:
  void reject() override;

private:
  // Between two runs of a run: at most every kCommandBreathMs the window draws and takes the
  // clicks on "Stop" (Esc stops as well); other input waits.
  void BetweenRuns();

  TStringGrid grid_;
  TSpeedTestRun* run_ = nullptr;
  bool firstRun_ = true;
  qint64 lastBreathMs_ = 0;
  int menuCol_ = -1;
};
