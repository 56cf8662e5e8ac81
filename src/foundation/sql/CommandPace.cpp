// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/CommandPace.h"

#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace {
// While a statement waits (or the window breathes), the command's end is looked for again
// this much later: often enough that a new command is told apart, seldom enough to cost nothing.
constexpr int kEndRetryMs = 10;

// Touched on the user-interface thread only.
struct TCommandPace {
  TCommandBreathHook hook;
  bool active = false;        // a command runs statements; its end is posted
  bool stop = false;          // Esc asked it to stop
  int waits = 0;              // statement waits in progress (they nest)
  bool breathing = false;
  qint64 lastBreathMs = 0;   // the clock seam's monotonic time
};

TCommandPace& Pace() {
  static TCommandPace pace;
  return pace;
}

bool OnUserInterfaceThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// Runs when the thread gets to its events outside every statement wait: the command is over.
void EndCommand() {
  TCommandPace& pace = Pace();
  if (pace.waits > 0 || pace.breathing) {
    QTimer::singleShot(kEndRetryMs, QCoreApplication::instance(), &EndCommand);
    return;
  }
  pace.active = false;
  pace.stop = false;
}

void BeginCommand() {
  TCommandPace& pace = Pace();
  if (pace.active) return;
  pace.active = true;
  pace.stop = false;
  pace.lastBreathMs = Platform().clock().monotonicMs();
  QTimer::singleShot(0, QCoreApplication::instance(), &EndCommand);
}
} // namespace

void SetCommandBreathHook(TCommandBreathHook hook) { Pace().hook = std::move(hook); }

void CommandWaitBegins() {
  if (!Pace().hook || !OnUserInterfaceThread()) return;
  BeginCommand();
  ++Pace().waits;
}

void CommandWaitEnds() {
  TCommandPace& pace = Pace();
  if (!pace.hook || !OnUserInterfaceThread() || pace.waits == 0) return;
  --pace.waits;
  if (pace.waits > 0 || pace.breathing) return;
  if (Platform().clock().monotonicMs() - pace.lastBreathMs < kCommandBreathMs) return;
  pace.breathing = true;
  try {
    pace.hook();
  } catch (...) {
    pace.breathing = false;
    throw;
  }
  pace.breathing = false;
  pace.lastBreathMs = Platform().clock().monotonicMs();
}

bool CommandRunning() { return Pace().active; }

void AskCommandStop() {
  if (OnUserInterfaceThread()) Pace().stop = true;
}

void ThrowIfCommandStopped() {
  if (!OnUserInterfaceThread() || !Pace().stop) return;
  // One statement is refused; what the command runs while it unwinds (a rollback) runs.
  Pace().stop = false;
  throw ESqlCancelled(SqlLayerMessage(QStringLiteral("Stopped by the user (Esc)")));
}
