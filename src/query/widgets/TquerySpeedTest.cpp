// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TquerySpeedTest.h"

#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/widgets/StatementInputBlocker.h"
#include "platform/Platform.h"
#include "platform/widgets/SpokenNames.h"
#include "query/SpeedTestGrid.h"
#include "query/SpeedTestRun.h"
#include "query/widgets/TsqlMemo2.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QWindow>
#include <QVBoxLayout>

namespace {
// Runs one statement many times as a timed test and shows each run as a new column of a results
// grid. The first window built becomes the shared one that Shared() returns, and the destructor
// clears that slot only when it is this window. Prepare must come before "execute": it fills the
// statement and the count and resets the grid. Button5Click then builds a TSpeedTestRun on its own
// stack, points run_ at it while the run lasts so that Running(), Stop and the guards on Esc,
// delete and export can see it, and clears run_ on every way out. During the run, BetweenRuns lets
// events through at a limited pace so that Stop and Esc can reach the window.
TquerySpeedTest*& SharedWindow() {
  static TquerySpeedTest* window = nullptr;
  return window;
}
// The window lets its events through this often during a run: before the command pace does
// (CommandPace.h), so that its own input rules hold.
constexpr int kBreathMs = kCommandBreathMs / 2;
} // namespace

TquerySpeedTest::TquerySpeedTest(QWidget* parent) : QDialog(parent) {
  Named(this, QStringLiteral("querySpeedTest"));
  setWindowTitle(QStringLiteral("Speed test"));
  // Only the first instance takes the shared slot; a window built while another is registered is
  // never returned by Shared().
  if (SharedWindow() == nullptr) SharedWindow() = this;

  SqlQuery = Named(new TsqlMemo2(this, false), QStringLiteral("SqlSpeedQuery"), QStringLiteral("Statement"));
  auto* label = new QLabel(QStringLiteral("Iteration count:"), this);
  Iterations = Named(new QLineEdit(this), QStringLiteral("Iterations"), QStringLiteral("Iteration count"));
  // Read-only, because only Prepare sets the count; Button5Click reads it back with toInt, which
  // gives 0 for text that is not a number.
  Iterations->setReadOnly(true);
  Iterations->setMaximumWidth(120);
  label->setBuddy(Iterations);
  Button5 = Named(new QPushButton(QStringLiteral("execute"), this), QStringLiteral("Button5"));
  btnStop = Named(new QPushButton(QStringLiteral("Stop"), this), QStringLiteral("btnStop"));
  btnStop->setToolTip(QStringLiteral("Ends the run after the statement running now (Esc)"));
  // Stop stays disabled except between the start of a run in Button5Click and its finish step.
  btnStop->setEnabled(false);
  connect(Button5, &QPushButton::clicked, this, &TquerySpeedTest::Button5Click);
  connect(btnStop, &QPushButton::clicked, this, &TquerySpeedTest::btnStopClick);

  // The view draws grid_ itself, so every change the SpeedTest* functions make to grid_ shows
  // here; it stays hidden until the first "execute".
  QueryGrid = new TStringGridView(&grid_, this);
  QueryGrid->SetName(QStringLiteral("QueryGrid"), QStringLiteral("Speed test results"));
  QueryGrid->hide();
  pmGrid = new QMenu(this);
  pmGrid->setObjectName(QStringLiteral("pmSpeedGrid"));
  // The lambda reads menuCol_ when the action fires, which is the column the context-menu handler
  // stored when the menu opened.
  DeleteThisColumn = pmGrid->addAction(QStringLiteral("Delete this column"), this, [this] { DeleteColumn(menuCol_); });
  DeleteThisColumn->setObjectName(QStringLiteral("DeleteThisColumn"));
  ExportTable = pmGrid->addAction(QStringLiteral("Export table to xls"), this, &TquerySpeedTest::ExportTableClick);
  ExportTable->setObjectName(QStringLiteral("ExportTable"));
  QueryGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position comes in the viewport's coordinates.
  connect(QueryGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    int col = -1;
    int row = -1;
    // CellAt takes QueryGrid coordinates, so the viewport position is mapped first; a click
    // outside any cell stores -1, which leaves the delete action disabled.
    menuCol_ = QueryGrid->CellAt(QueryGrid->viewport()->mapTo(QueryGrid, pos), col, row) ? col : -1;
    // Column 0 can never be chosen, and the action needs at least three columns: with columns 0, 1
    // and 2, either 1 or 2 may go, but with only 0 and 1 nothing can be deleted.
    DeleteThisColumn->setEnabled(!Running() && menuCol_ >= 1 && grid_.ColCount() > 2);
    ExportTable->setEnabled(!Running());
    pmGrid->popup(QueryGrid->viewport()->mapToGlobal(pos));
  });

  auto* bar = new QHBoxLayout;
  bar->addWidget(label);
  bar->addWidget(Iterations);
  bar->addWidget(Button5);
  bar->addWidget(btnStop);
  bar->addStretch(1);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("SpeedSplitter"));
  splitter->addWidget(SqlQuery);
  auto* body = new QWidget(splitter);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addLayout(bar);
  bodyLayout->addWidget(QueryGrid, 1);
  bodyLayout->addStretch(0);
  splitter->addWidget(body);
  // Giving the body stretch 1 sends extra height to the bar and results rather than to the editor.
  splitter->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  setWindowState(Qt::WindowMaximized);
}

TquerySpeedTest::~TquerySpeedTest() {
  // Only the registered window clears the slot, so destroying a second, unregistered window leaves
  // Shared() pointing at the first.
  if (SharedWindow() == this) SharedWindow() = nullptr;
}

TquerySpeedTest* TquerySpeedTest::Shared() { return SharedWindow(); }

void TquerySpeedTest::Prepare(const QString& sql, int iterations) {
  SqlQuery->setText(sql);
  Iterations->setText(QString::number(iterations));
  // The grid starts over for the new count, and firstRun_ tells SpeedTestNewColumn that the next
  // "execute" is the first for this statement.
  SpeedTestGridInit(grid_, iterations);
  QueryGrid->hide();
  firstRun_ = true;
  // Maximised; the whole work area also where no window manager maximises.
  if (const QScreen* where = screen()) setGeometry(where->availableGeometry());
  // The maximised flag is added to the current state flags instead of replacing them.
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TquerySpeedTest::Button5Click() {
  // This keeps a second run from starting through an event delivered while BetweenRuns pumps the
  // queue, which would replace run_.
  if (Running()) return;
  const QString text = SqlQuery->text();
  // The column is chosen before the run starts, and firstRun_ is cleared at once so that each
  // later "execute" adds a column.
  const int col = SpeedTestNewColumn(grid_, firstRun_, text);
  firstRun_ = false;
  QueryGrid->show();
  // The run object lives only in this call; run_ points at it until finish() clears it, so no
  // pointer to it is kept afterwards.
  TSpeedTestRun run(sql, grid_, col, text, Iterations->text().toInt());
  // The run calls this after each run, which gives BetweenRuns its chance to let events through.
  run.afterEachRun = [this] { BetweenRuns(); };
  run_ = &run;
  Button5->setEnabled(false);
  btnStop->setEnabled(true);
  // Starting the clock here makes the first pump wait a full kBreathMs after the start instead of
  // happening after the first run.
  lastBreathMs_ = Platform().clock().monotonicMs();
  // finish re-enables the buttons and recomputes the marks; it also runs before an exception is
  // rethrown, so run_ is never left pointing at the destroyed run.
  const auto finish = [this] {
    run_ = nullptr;
    btnStop->setEnabled(false);
    Button5->setEnabled(true);
    SpeedTestMarks(grid_);
  };
  try {
    run.Run();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TquerySpeedTest::btnStopClick() {
  // AskStop only asks; the run ends after the statement running now, and a click when no run is
  // going on does nothing.
  if (run_) run_->AskStop();
}

void TquerySpeedTest::BetweenRuns() {
  const qint64 now = Platform().clock().monotonicMs();
  // This limits how often events are let through: with 30 ms since the last pump and a gap of 50
  // ms, the call returns without pumping.
  if (now - lastBreathMs_ < kBreathMs) return;
  {
    const TStatementRunningScope running;  // timers that run statements skip their turn
    // The window's own events pass on to its widgets, where all but "Stop" are held back.
    const TStatementInputBlocker blocker(
        [this](const QObject* receiver) { return receiver == btnStop || (receiver && receiver == static_cast<const QObject*>(windowHandle())); },
        [this] { btnStopClick(); });
    // Both guards live only for this pump, so statement timers and held-back input work normally
    // again once it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // The time is taken after the pump, so time spent handling events does not count toward the next
  // gap.
  lastBreathMs_ = Platform().clock().monotonicMs();
}

void TquerySpeedTest::reject() {
  if (Running()) return;  // Esc during a run stops it (BetweenRuns); the window stays
  QDialog::reject();
}

void TquerySpeedTest::DeleteColumn(int col) {
  // On success the stored menu column is cleared, since the columns after it have moved; a failed
  // delete leaves it as it was.
  if (Running() || !SpeedTestDeleteColumn(grid_, col)) return;
  menuCol_ = -1;
}

void TquerySpeedTest::ExportTableClick() {
  if (Running()) return;
  QString file = Platform().fileDialogs().getSaveFileName(QStringLiteral("Export table"), QString(),
                                                         QStringLiteral("CSV files (*.csv)"));
  // An empty name means the save dialog was cancelled.
  if (file.isEmpty()) return;
  // A name with no suffix gets ".csv"; a name with any other suffix is kept as typed.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".csv");
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any existing file as it was.
  QSaveFile out(file);
  // A failure to open, write or commit shows one error that names the file.
  if (!out.open(QIODevice::WriteOnly) || !CommitWhole(out, SpeedTestCsv(grid_).toUtf8())) DlgChyba(QStringLiteral("IO error - ") + file);
}
