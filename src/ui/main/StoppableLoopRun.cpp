// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StoppableLoopRun.h"

#include "foundation/sql/StatementWait.h"
#include "foundation/sql/widgets/StatementInputBlocker.h"
#include "foundation/thread/TObjectLoop.h"

#include <QApplication>
#include <QWidget>

namespace {
// The busy cursor, the shown "Stop" and the loop's breath for the scope's life.
class TStoppableScope {
public:
  // The constructor sets the busy cursor, shows Stop and installs the breath. The destructor
  // undoes the three in reverse order.
  TStoppableScope(TObjectLoop& loop, QWidget* stopButton) : loop_(loop), stopButton_(stopButton) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (stopButton_) stopButton_->show();
    loop_.SetBreath([] {
      // During each breath all pending events are processed, and the running-statement scope is
      // held for the whole pass.
      const TStatementRunningScope running;  // timers that run statements skip their turn
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
  }
  ~TStoppableScope() {
    // The breath is cleared before Stop is hidden, so no further event processing happens during
    // teardown.
    loop_.SetBreath({});
    if (stopButton_) stopButton_->hide();
    QApplication::restoreOverrideCursor();
  }
  // Copying is not allowed: a copy would restore the cursor and the breath twice.
  TStoppableScope(const TStoppableScope&) = delete;
  TStoppableScope& operator=(const TStoppableScope&) = delete;

private:
  TObjectLoop& loop_;
  QWidget* stopButton_;
};
} // namespace

void RunStoppableLoop(TObjectLoop& loop, QWidget* stopButton, const std::function<void()>& work) {
  // Reset clears a stop asked for during an earlier run, so this run starts unstopped.
  loop.Reset();
  // The scope is declared before the blocker, so the blocker is destroyed first. Both are
  // destroyed when work throws.
  const TStoppableScope scope(loop, stopButton);
  const TStatementInputBlocker onlyStop(
      [stopButton](const QObject* receiver) { return stopButton != nullptr && receiver == stopButton; },
      [&loop] { loop.AskStop(); });
  work();
}
