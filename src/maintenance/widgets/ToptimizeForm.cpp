// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/widgets/ToptimizeForm.h"

#include "maintenance/OptimizeRun.h"
#include "platform/Platform.h"

ToptimizeForm::ToptimizeForm(TConnectionList& list, QWidget* parent)
    : TRunDialog(QStringLiteral("optimizeForm"), QStringLiteral("Optimizing"), parent), list_(list) {}

// Every bar step and the stop check go through one progress. A cancelled statement calls
// btnStopClick, so it sets StopPressed, logs and closes exactly as "Stop" does.
void ToptimizeForm::Run() {
  TOptimizeProgress progress;
  progress.connectionsCounted = [this](int count) { CountConnections(count); };
  progress.connectionStarted = [this] { ConnectionStarted(); };
  progress.objectsCounted = [this](int count) { CountObjects(count); };
  progress.objectDone = [this] { ObjectDone(); };
  progress.stopRequested = [this] { return StopPressed(); };
  progress.statementCancelled = [this] { btnStopClick(); };
  RunOptimize(list_, progress);
}

// The form lives on the stack; execModal returns when Run has ended or the dialog was closed.
void RunOptimizeDialog(TConnectionList& list, QWidget* parent) {
  ToptimizeForm form(list, parent);
  Platform().dialogs().execModal(&form);
}
