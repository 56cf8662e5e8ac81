// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TQueriesAnalyzePage.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TSql.h"
#include "query/ProcessGrids.h"
#include "query/ProcessSampling.h"
#include "ui/WidgetNames.h"
#include "ui/dialogs/TAnalyzeQuery.h"
#include "ui/main/GridCopy.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

// The page owns both grids through unique_ptr; the views only read them. Sampling starts on the
// current database, with Stop and Clear disabled until Run.
TQueriesAnalyzePage::TQueriesAnalyzePage(TConnectionList& list, QWidget* parent)
    : QWidget(parent), list_(list), qaGrid_(std::make_unique<TStringGrid>()), qaSql_(std::make_unique<TStringGrid>()) {
  Named(this, QStringLiteral("TabSheet4"));
  PrepareQaGrid(*qaGrid_);
  PrepareQaSql(*qaSql_);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  auto* group = Named(new QGroupBox(this), QStringLiteral("rgAnalyzeDb"), QStringLiteral("Databases sampled"));
  auto* groupLayout = new QHBoxLayout(group);
  rbActual_ = Named(new QRadioButton(QStringLiteral("Actual database"), group), QStringLiteral("rbActualDatabase"));
  rbAll_ = Named(new QRadioButton(QStringLiteral("All databases"), group), QStringLiteral("rbAllDatabases"));
  rbActual_->setChecked(true);
  groupLayout->addWidget(rbActual_);
  groupLayout->addWidget(rbAll_);
  btnRun_ = Named(new QPushButton(QStringLiteral("Run"), this), QStringLiteral("btnAnalyzeRun"));
  btnStop_ = Named(new QPushButton(QStringLiteral("Stop"), this), QStringLiteral("btnAnalyzeStop"));
  btnClear_ = Named(new QPushButton(QStringLiteral("Clear"), this), QStringLiteral("btnAnalyzeClear"));
  btnStop_->setEnabled(false);
  btnClear_->setEnabled(false);
  bar->addWidget(group);
  bar->addWidget(btnRun_);
  bar->addWidget(btnStop_);
  bar->addWidget(btnClear_);
  bar->addStretch();
  layout->addLayout(bar);
  qaGridView_ = new TStringGridView(qaGrid_.get(), this);
  qaGridView_->SetName(QStringLiteral("QaGrid"), QStringLiteral("Sampled processes"));
  // The process grid stays hidden; only the statement grid is shown, and it takes the spare
  // height.
  qaGridView_->hide();
  layout->addWidget(qaGridView_);
  qaSqlView_ = new TStringGridView(qaSql_.get(), this);
  qaSqlView_->SetName(QStringLiteral("QaSql"), QStringLiteral("Sampled statements"));
  layout->addWidget(qaSqlView_, 1);
  InstallGridCopy(qaSqlView_);

  sampleTimer_ = new QTimer(this);
  sampleTimer_->setObjectName(QStringLiteral("TimerAnalyze"));
  // Two timers: one samples the processes, the other redraws the grids, each at its own rate.
  sampleTimer_->setInterval(kSampleMs);
  showTimer_ = new QTimer(this);
  showTimer_->setObjectName(QStringLiteral("TimerAnalyzeShow"));
  showTimer_->setInterval(kShowMs);
  connect(sampleTimer_, &QTimer::timeout, this, [this] { SampleStep(); });
  connect(showTimer_, &QTimer::timeout, this, [this] { ShowStep(); });
  connect(btnRun_, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(btnStop_, &QPushButton::clicked, this, [this] { StopClick(); });
  connect(btnClear_, &QPushButton::clicked, this, [this] { ClearClick(); });
  connect(qaSqlView_, &TStringGridView::cellDoubleClicked, this, [this](int, int row) { QaSqlDblClick(row); });
}

// Member unique_ptrs are destroyed after this body, so deleting the views here keeps the grids
// alive while the views still refer to them.
TQueriesAnalyzePage::~TQueriesAnalyzePage() {
  // The views read the grids until they go.
  delete qaGridView_;
  delete qaSqlView_;
}

bool TQueriesAnalyzePage::AllDatabases() const { return rbAll_->isChecked(); }

void TQueriesAnalyzePage::RunClick() {
  // The optional hook lets the owner shrink the connection panel when sampling starts.
  if (reducePanel_) reducePanel_();
  btnRun_->setEnabled(false);
  btnStop_->setEnabled(true);
  btnClear_->setEnabled(true);
  running_ = true;
  sampleTimer_->start();
  showTimer_->start();
}

void TQueriesAnalyzePage::StopClick() {
  btnRun_->setEnabled(true);
  btnStop_->setEnabled(false);
  // Clear stays enabled, so the samples can still be cleared after stopping.
  running_ = false;
  sampleTimer_->stop();
  showTimer_->stop();
}

// Empties the samples and rebuilds the groups from the empty set; the statement grid keeps one
// row, which QaSqlDblClick never treats as a group.
void TQueriesAnalyzePage::ClearClick() {
  processes_.Clear();
  groups_.Assign(processes_);
  PrepareQaGrid(*qaGrid_);
  qaSql_->SetRowCount(1);
}

bool TQueriesAnalyzePage::SampleStep() {
  // Another statement runs (this timer fired inside its wait): this turn is skipped.
  if (StatementRunning()) return false;
  // Stopped while sampling, so a step that runs long or re-enters the event loop gets no second
  // timeout; it restarts only if running_ is still true, so StopClick ends the cycle.
  sampleTimer_->stop();
  bool sampled = false;
  try {
    int row = list_.Grid().CurrentRow();
    if (AllDatabases()) {
      // In all-databases mode each step moves the selection to the next sampled row through the
      // selectRow_ hook and then reads the row back from the grid.
      const int next = NextSampledRow(list_, row);
      if (next != row && selectRow_) selectRow_(next);
      row = list_.Grid().CurrentRow();
    }
    TDb* db = list_.GetDbByRow(row);
    // When runner_ is set it is used instead of sql and no connection is opened; otherwise the
    // database must connect. Returns true only when a database was sampled.
    if (db != nullptr && db->active == 1 && EngineSampled(db->Engine()) && (runner_ != nullptr || db->dbConnect())) {
      SampleProcesses(runner_ != nullptr ? *runner_ : sql, db->Engine(), db->name, row, processes_);
      sampled = true;
    }
  } catch (const ESqlError& e) {
    // One box, and the sampler stops: a box every step would leave no time for "Stop".
    StopClick();
    DlgChyba(e.Message());
    return false;
  }
  if (running_) sampleTimer_->start();
  return sampled;
}

// The grids are redrawn from the collected samples on the second timer only, not on each sample.
void TQueriesAnalyzePage::ShowStep() { ShowProcesses(processes_, groups_, *qaGrid_, *qaSql_); }

TAnalyzeQuery& TQueriesAnalyzePage::AnalyzeDialog() {
  // Created on first use, parented to the page, and reused after that.
  if (dialog_ == nullptr) dialog_ = new TAnalyzeQuery(this);
  return *dialog_;
}

void TQueriesAnalyzePage::QaSqlDblClick(int row) {
  // Grid row r shows group r-1; e.g. row 3 opens groups_[2]. Row 0 and rows past the group count
  // are ignored.
  if (row < 1 || row > groups_.Count()) return;
  const TprocessSql& group = groups_[row - 1];
  AnalyzeDialog().Execute(group.sqlExample, group.sql, *qaGrid_);
}
