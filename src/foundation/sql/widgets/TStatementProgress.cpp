// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/widgets/TStatementProgress.h"

#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TDbConnection.h"
#include "foundation/sql/TDbTask.h"
#include "foundation/sql/widgets/StatementInputBlocker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// The end of the task wakes the wait at once; the poll only shows and refreshes the window.
constexpr int kPollMs = 20;
constexpr int kRefreshMs = 100;
constexpr int kStatementChars = 300;

// The window the progress shows over: the active one, else the first visible main window.
QWidget* OwnerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && !top->isMinimized() && top->windowType() == Qt::Window) return top;
  return nullptr;
}

TStatementProgress*& CurrentWindow() {
  static TStatementProgress* window = nullptr;
  return window;
}

QString Shortened(const QString& statement) {
  QString text = statement.simplified();
  if (text.size() > kStatementChars) text = text.left(kStatementChars) + QStringLiteral("…");
  return text;
}
} // namespace

TStatementProgress::TStatementProgress(TDbConnection& connection, TDbTask& task, QWidget* parent)
    : QWidget(parent, Qt::Dialog), connection_(connection), task_(task) {
  setObjectName(QStringLiteral("StatementProgress"));
  setWindowTitle(QStringLiteral("Running"));
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  labStatement_ = new QLabel(Shortened(task.What()), this);
  labStatement_->setObjectName(QStringLiteral("labStatement"));
  labStatement_->setWordWrap(true);
  labStatement_->setTextFormat(Qt::PlainText);
  labStatement_->setMinimumWidth(320);
  labStatement_->setMaximumWidth(480);
  labElapsed_ = new QLabel(this);
  labElapsed_->setObjectName(QStringLiteral("labElapsed"));
  labRows_ = new QLabel(this);
  labRows_->setObjectName(QStringLiteral("labRowsRead"));
  labState_ = new QLabel(this);
  labState_->setObjectName(QStringLiteral("labCancelState"));
  labState_->setWordWrap(true);
  labState_->hide();
  btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancelStatement"));
  btnCancel_->setAccessibleName(QStringLiteral("Cancel the running statement"));
  connect(btnCancel_, &QPushButton::clicked, this, &TStatementProgress::CancelStatement);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labStatement_);
  layout->addWidget(labElapsed_);
  layout->addWidget(labRows_);
  layout->addWidget(labState_);
  layout->addLayout(buttons);
  Refresh();
}

void TStatementProgress::Refresh() {
  const double seconds = static_cast<double>(task_.ElapsedMs()) / 1000.0;
  labElapsed_->setText(QStringLiteral("Elapsed: %1 s").arg(seconds, 0, 'f', 1));
  const qint64 rows = task_.Rows();
  labRows_->setVisible(rows > 0);
  labRows_->setText(QStringLiteral("Rows read: ") + QLocale().toString(rows));
}

void TStatementProgress::CancelStatement() {
  if (cancelAsked_) return;
  cancelAsked_ = true;
  btnCancel_->setEnabled(false);
  labState_->show();
  switch (connection_.Cancel()) {
    case TCancelOutcome::Sent:
    case TCancelOutcome::NothingRunning:
      labState_->setText(QStringLiteral("Cancelling…"));
      break;
    case TCancelOutcome::NotPossible:
      labState_->setText(QStringLiteral("This engine cannot stop the statement; it runs to its end."));
      break;
  }
}

bool TStatementProgress::Owns(const QObject* receiver) const {
  if (receiver == this) return true;
  if (const auto* widget = qobject_cast<const QWidget*>(receiver)) return isAncestorOf(widget);
  if (const auto* window = qobject_cast<const QWindow*>(receiver)) return window == windowHandle();
  return false;
}

TStatementProgress* TStatementProgress::Current() { return CurrentWindow(); }

void TStatementProgress::Install() {
  SetStatementWaitHook(&TStatementProgress::Wait);
  SetCommandBreathHook(&TStatementProgress::Breathe);
}

void TStatementProgress::Breathe() {
  const TStatementRunningScope running;  // timers that run statements skip their turn
  bool stopAsked = false;
  TStatementInputBlocker blocker([](const QObject*) { return false; },
                                 [&stopAsked] {
                                   stopAsked = true;
                                   AskCommandStop();
                                 });
  // What is typed meanwhile reaches its box once the command is over, unless Esc stopped it.
  blocker.KeepTyping();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (!stopAsked) blocker.Replay();
}

void TStatementProgress::Wait(TDbConnection& connection, TDbTask& task) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QPointer<TStatementProgress> window;
  TStatementInputBlocker blocker([&window](const QObject* receiver) { return window && window->Owns(receiver); },
                                 [&window] {
                                   if (window) window->CancelStatement();
                                 });
  // What is typed meanwhile reaches its box afterwards, unless the statement was cancelled.
  blocker.KeepTyping();
  TStatementProgress* outer = CurrentWindow();
  QTimer poll;
  poll.setInterval(kPollMs);
  qint64 lastRefresh = 0;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (task.Done()) {
      loop.quit();
      return;
    }
    const qint64 elapsed = clock.elapsed();
    if (!window && elapsed >= kShowAfterMs) {
      QWidget* owner = OwnerWindow();
      window = new TStatementProgress(connection, task, owner);
      window->adjustSize();
      if (owner) window->move(owner->geometry().center() - window->rect().center());
      // A window that held its painting back for a moment (to change without flicker) is
      // drawn again once the wait is long: a frozen picture looks like a hung program.
      if (owner && !owner->updatesEnabled()) owner->setUpdatesEnabled(true);
      window->show();
      CurrentWindow() = window;
    }
    if (window && elapsed - lastRefresh >= kRefreshMs) {
      lastRefresh = elapsed;
      window->Refresh();
    }
  });
  poll.start();
  task.SetOnEnd([&loop] { QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection); });
  if (!task.Done()) loop.exec();
  task.SetOnEnd({});
  if (!window || !window->CancelAsked()) blocker.Replay();
  CurrentWindow() = outer;
  // Events that the window gets while it is destroyed still pass the blocker, which must no
  // longer see it as a progress window by then.
  TStatementProgress* done = window.data();
  window.clear();
  delete done;
}
