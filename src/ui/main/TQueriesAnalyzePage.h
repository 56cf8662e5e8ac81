// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Queries analyze" page (`TabSheet4`): the statement sampler. "Run" starts two timers:
// the sampling step (every 50 ms) asks the selected connection's server which statements
// run now and merges them into the process list; the display step (every second) writes
// the processes into `QaGrid` (hidden) and their groups into `QaSql`. With "All databases"
// every sampling step first moves the connection list on to the next active MySQL or MS SQL
// connection. A double click on a group shows it in "Analyze query".
//
// The sampling timer stops while its step runs and skips its turn while another statement
// runs; a failing step shows its error once and stops the sampler.
#include "query/TprocessList.h"
#include "query/TprocessSqlList.h"

#include <QWidget>
#include <functional>
#include <memory>

class ISqlRunner;
class QPushButton;
class QRadioButton;
class QTimer;
class TAnalyzeQuery;
class TConnectionList;
class TStringGrid;
class TStringGridView;

class TQueriesAnalyzePage : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSampleMs = 50;
  static constexpr int kShowMs = 1000;

  explicit TQueriesAnalyzePage(TConnectionList& list, QWidget* parent = nullptr);
  ~TQueriesAnalyzePage() override;

  // Makes a row of the connection list current and runs the database selection.
  void SetSelectRowHook(std::function<void(int row)> hook) { selectRow_ = std::move(hook); }
  // "Run" collapses the databases panel.
  void SetReducePanelHook(std::function<void()> hook) { reducePanel_ = std::move(hook); }
  // The runner of the sampling statements (tests); nullptr: the shared runner on the
  // selected connection.
  void SetRunner(ISqlRunner* runner) { runner_ = runner; }

  void RunClick();
  void StopClick();
  void ClearClick();
  bool Running() const { return running_; }
  // One sampling step; false when nothing was sampled (skipped, nothing to sample, failed).
  bool SampleStep();
  // One display step.
  void ShowStep();
  // A double click on a row of QaSql: "Analyze query" on its group.
  void QaSqlDblClick(int row);

  bool AllDatabases() const;
  QRadioButton* ActualDatabaseButton() const { return rbActual_; }
  QRadioButton* AllDatabasesButton() const { return rbAll_; }
  QPushButton* RunButton() const { return btnRun_; }
  QPushButton* StopButton() const { return btnStop_; }
  QPushButton* ClearButton() const { return btnClear_; }
  TStringGrid& QaGrid() { return *qaGrid_; }
  TStringGrid& QaSql() { return *qaSql_; }
  TStringGridView* QaSqlView() const { return qaSqlView_; }
  QTimer* SampleTimer() const { return sampleTimer_; }
  QTimer* ShowTimer() const { return showTimer_; }
  const TprocessList& Processes() const { return processes_; }
  TAnalyzeQuery& AnalyzeDialog();

private:
  TConnectionList& list_;
  std::unique_ptr<TStringGrid> qaGrid_;
  std::unique_ptr<TStringGrid> qaSql_;
  TprocessList processes_;
  TprocessSqlList groups_;
  QRadioButton* rbActual_ = nullptr;
  QRadioButton* rbAll_ = nullptr;
  QPushButton* btnRun_ = nullptr;
  QPushButton* btnStop_ = nullptr;
  QPushButton* btnClear_ = nullptr;
  TStringGridView* qaGridView_ = nullptr;
  TStringGridView* qaSqlView_ = nullptr;
  QTimer* sampleTimer_ = nullptr;
  QTimer* showTimer_ = nullptr;
  TAnalyzeQuery* dialog_ = nullptr;
  ISqlRunner* runner_ = nullptr;
  std::function<void(int)> selectRow_;
  std::function<void()> reducePanel_;
  bool running_ = false;
};
