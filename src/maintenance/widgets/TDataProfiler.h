// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data profiler "Data profiler" (maximised, made once and reused): the data page's
// panel moves into the disabled `pnlData` while it shows, so the data is seen but not
// edited; the pages "Seconds", "Minutes" (shown first) and "Hours" hold the samples, `memo`
// the row-count log and `memoChange` the fingerprint log. `Timer1` re-runs the query once a
// second (TDataProfile); closing (or Esc) hands the panel back and stops the timer.
#include "maintenance/TDataProfile.h"

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class TStringGridView;

class TDataProfiler : public QDialog {
  Q_OBJECT
public:
  explicit TDataProfiler(QWidget* parent = nullptr);

  // Moves `panel` into pnlData, titles the window and shows it modally (through the dialog
  // seam) watching `data`; when it returns the panel has gone back (restorePanel).
  void ShowPanel(QWidget* panel, const QString& title, const TWatchedData& data);
  // Puts the panel back where it belongs (set by the main window).
  std::function<void()> restorePanel;
  // Fits the column widths of the data grids (set by the main window).
  std::function<void()> fitWidths;

  // Activation: fits the widths, runs the query once, starts the timer (also called by tests).
  void Activate();
  // The timer's step (also called by tests): stopped while it runs, skipped while a
  // statement runs, ended by a cancelled query.
  void Timer1Timer();
  bool Watching() const;
  bool HoldsPanel() const { return panel_ != nullptr; }

  TDataProfile& Profile() { return profile_; }
  QPlainTextEdit* Memo() const { return memo_; }
  QPlainTextEdit* MemoChange() const { return memoChange_; }
  QTabWidget* Pages() const { return pgcTime_; }
  QWidget* DataHolder() const { return pnlData_; }

  void done(int result) override;

protected:
  bool event(QEvent* event) override;

private:
  void Refresh();
  void GiveBack();

  TDataProfile profile_;
  QWidget* pnlData_ = nullptr;
  QVBoxLayout* dataLayout_ = nullptr;
  QTabWidget* pgcTime_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QPlainTextEdit* memoChange_ = nullptr;
  QTimer* Timer1_ = nullptr;
  QWidget* panel_ = nullptr;
  bool activated_ = false;
};
