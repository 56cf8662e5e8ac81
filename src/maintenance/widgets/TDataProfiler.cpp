// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/widgets/TDataProfiler.h"

#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// One tab of samples: the unit whose grid it shows, the view's object name, and the caption used
// for both the tab and the view.
struct TSamplePage {
  TSampleUnit unit;
  const char* name;
  const char* caption;
};
// The pages in tab order; index 1 here is the "Minutes" tab that the constructor makes current.
constexpr TSamplePage kPages[] = {{TSampleUnit::Seconds, "dSeconds", "Seconds"},
                                  {TSampleUnit::Minutes, "dMinutes", "Minutes"},
                                  {TSampleUnit::Hours, "dHours", "Hours"}};

// Builds a read-only, non-wrapping log with an object name for lookup and an accessible name.
QPlainTextEdit* MakeLog(QWidget* parent, const char* name, const QString& spoken) {
  auto* log = new QPlainTextEdit(parent);
  log->setObjectName(QString::fromLatin1(name));
  log->setAccessibleName(spoken);
  log->setReadOnly(true);
  log->setLineWrapMode(QPlainTextEdit::NoWrap);
  return log;
}

// Replaces the text only when the joined lines differ, so a refresh that changes nothing leaves
// the user's scroll position and selection alone. After a change it scrolls to the bottom so the
// newest line shows.
void ShowLines(QPlainTextEdit* log, const QStringList& lines) {
  const QString text = lines.join(QLatin1Char('\n'));
  if (log->toPlainText() == text) return;
  log->setPlainText(text);
  log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

// Sets fixed pixel widths for the four sample columns. It runs at construction and again in
// Activate, after the profile's own activation.
void FitSampleColumns(TStringGrid& grid) {
  const int widths[] = {100, 49, 47, 50};
  for (int col = 0; col < 4; ++col) grid.SetColWidth(col, widths[col]);
}
} // namespace

// A vertical splitter splits the height 4:1. The top holds the data panel, the sample pages and
// the row-count log, with the panel taking 3:1 of the width. The content-change log sits below.
TDataProfiler::TDataProfiler(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DataProfiler"));
  setWindowTitle(QStringLiteral("Data profiler"));
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("splitProfiler"));
  auto* top = new QSplitter(Qt::Horizontal, split);
  pnlData_ = new QWidget(top);
  pnlData_->setObjectName(QStringLiteral("pnlData"));
  pnlData_->setAccessibleName(QStringLiteral("Watched data"));
  // Disabled so the panel moved in by ShowPanel can be seen but not edited.
  pnlData_->setEnabled(false);
  dataLayout_ = new QVBoxLayout(pnlData_);
  dataLayout_->setContentsMargins(0, 0, 0, 0);
  auto* side = new QSplitter(Qt::Vertical, top);
  pgcTime_ = new QTabWidget(side);
  pgcTime_->setObjectName(QStringLiteral("pgcTime"));
  pgcTime_->setAccessibleName(QStringLiteral("Samples"));
  for (const TSamplePage& page : kPages) {
    // The view is given the profile's own grid by pointer, so the page shows whatever the profile
    // writes into it.
    TStringGrid& grid = profile_.Samples(page.unit);
    FitSampleColumns(grid);
    auto* view = new TStringGridView(&grid, pgcTime_);
    view->SetName(QString::fromLatin1(page.name), QString::fromLatin1(page.caption));
    pgcTime_->addTab(view, QString::fromLatin1(page.caption));
  }
  pgcTime_->setCurrentIndex(1);  // "Minutes"
  pgcTime_->setMinimumWidth(280);    // the four sample columns
  memo_ = MakeLog(side, "memo", QStringLiteral("Row count changes"));
  memoChange_ = MakeLog(split, "memoChange", QStringLiteral("Content changes"));
  top->setStretchFactor(0, 3);
  top->setStretchFactor(1, 1);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  layout->addWidget(split);
  // Not started here; Activate starts it on the first window activation after ShowPanel.
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(1000);
  connect(Timer1_, &QTimer::timeout, this, &TDataProfiler::Timer1Timer);
}

// A null panel returns without showing anything. panel_ is set and activated_ cleared before the
// modal run, so event() activates once for this showing. GiveBack after the run also covers the
// case where done() already handed the panel back; then it only stops the timer.
void TDataProfiler::ShowPanel(QWidget* panel, const QString& title, const TWatchedData& data) {
  if (panel == nullptr) return;
  panel_ = panel;
  profile_.SetData(data);
  activated_ = false;
  dataLayout_->addWidget(panel);
  panel->show();
  setWindowTitle(title);
  setWindowState(windowState() | Qt::WindowMaximized);
  Platform().dialogs().execModal(this);
  GiveBack();
}

// Activation waits until the window is active, happens once per ShowPanel and only while a panel
// is held; the event always goes on to QDialog.
bool TDataProfiler::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && panel_ != nullptr && !activated_) Activate();
  return QDialog::event(event);
}

void TDataProfiler::Activate() {
  activated_ = true;
  if (fitWidths) fitWidths();
  profile_.Activate();
  for (const TSamplePage& page : kPages) FitSampleColumns(profile_.Samples(page.unit));
  Refresh();
  Timer1_->start();
}

bool TDataProfiler::Watching() const { return Timer1_->isActive(); }

// The timer is stopped while the tick runs, so a slow query cannot pile up timeouts. It is
// restarted only when the query was not cancelled and the panel is still held.
void TDataProfiler::Timer1Timer() {
  Timer1_->stop();
  const TProfileTick tick = profile_.Tick();
  Refresh();
  if (tick != TProfileTick::Cancelled && panel_ != nullptr) Timer1_->start();
}

// The content-change log is visible only while the profile shows fingerprints. A grid with more
// than one row gets its last row made current in column 0.
void TDataProfiler::Refresh() {
  ShowLines(memo_, profile_.Memo());
  ShowLines(memoChange_, profile_.MemoChange());
  memoChange_->setVisible(profile_.FingerprintShown());
  for (const TSamplePage& page : kPages) {
    TStringGrid& grid = profile_.Samples(page.unit);
    if (grid.RowCount() > 1) grid.SetCurrent(0, grid.RowCount() - 1);
  }
}

// Always stops the timer, even with no panel held. Removing the panel from the layout does not
// delete it; restorePanel puts it back. A second call returns after stopping the timer.
void TDataProfiler::GiveBack() {
  Timer1_->stop();
  if (panel_ == nullptr) return;
  dataLayout_->removeWidget(panel_);
  panel_ = nullptr;
  if (restorePanel) restorePanel();
}

// Every close (button, Esc, window) hands the panel back before the modal loop ends.
void TDataProfiler::done(int result) {
  GiveBack();
  QDialog::done(result);
}
