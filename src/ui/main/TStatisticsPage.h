// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Statistics" page of a table (`tsStatistics`): the X-axis combo `stCX` (the table's
// date columns), the period combo `stCXPer`, the Y-axis combo `stCY` (kept hidden: the page
// always counts rows), "execute" and "stop", the progress bar `pbStat` and the timer
// `tmrStatistic`. While the page is current the timer rewrites the page every 11 s; the
// browser page reloads itself.
#include "catalog/charts/StatisticsRun.h"
#include "catalog/charts/StatisticsTicker.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QProgressBar;
class QPushButton;
class QTimer;
class TDb;
class TTable;

class TStatisticsPage : public QWidget {
  Q_OBJECT
public:
  explicit TStatisticsPage(QWidget* parent = nullptr);

  // The record the table belongs to, asked at every step (the selection may have moved).
  void SetDbHook(std::function<TDb*()> hook) { db_ = std::move(hook); }

  // Prepares the controls for a table: its date columns on the X axis (the first chosen),
  // "COUNT(*)" and the sums of its integer columns on the Y axis, the periods of the column
  // with "after days" chosen. Without a date column the controls are hidden.
  void Statistics(TDb& db, const TTable& table);
  // Writes the page of the chosen column and period; the file, or empty when none was written.
  TStatisticsRun StatisticsRegenerate();
  // "execute": writes the page and opens it in the browser.
  void Button12Click();
  // "stop": the timer stops until the page is shown again.
  void Button13Click();
  // One second of the timer: the bar advances; at its maximum the page is written again
  // (not opened). Skipped while a statement runs.
  void TimerStep();
  // The page became current (the timer starts, the bar from 0) or stopped being so.
  void SetCurrent(bool current);
  bool TimerRunning() const;

  QComboBox* XCombo() const { return stCX_; }
  QComboBox* PeriodCombo() const { return stCXPer_; }
  QComboBox* YCombo() const { return stCY_; }
  QProgressBar* Progress() const { return pbStat_; }
  QWidget* Controls() const { return controls_; }

private:
  // The periods of the X-axis column, "after days" chosen.
  void RefillPeriods();
  void StartTimer();

  std::function<TDb*()> db_;
  QString table_;
  TStatisticsTicker ticker_;
  bool wanted_ = false;  // the timer runs between steps
  QWidget* controls_;
  QComboBox* stCX_;
  QComboBox* stCXPer_;
  QComboBox* stCY_;
  QPushButton* Button12_;
  QPushButton* Button13_;
  QProgressBar* pbStat_;
  QTimer* tmrStatistic_;
};
