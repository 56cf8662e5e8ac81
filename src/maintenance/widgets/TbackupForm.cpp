// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/widgets/TbackupForm.h"

#include "maintenance/BackupConnections.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/TBackupRun.h"
#include "platform/Platform.h"

// Only a reference to the list is kept, so the list must outlive the form.
TbackupForm::TbackupForm(TConnectionList& list, const QString& backupDir, const QDate& date, QWidget* parent)
    : TRunDialog(QStringLiteral("backupForm"), QStringLiteral("Backuping"), parent), list_(list),
      backupDir_(backupDir), date_(date) {}

// The run gets the stop check and the per-object bar steps, and the progress gets the connection
// steps. DropAllBackups follows RunBackups also when the run was stopped.
void TbackupForm::Run() {
  TBackupRun run(backupDir_, date_);
  run.stopRequested = [this] { return StopPressed(); };
  run.objectsCounted = [this](int count) { CountObjects(count); };
  run.objectDone = [this] { ObjectDone(); };
  TBackupProgress progress;
  progress.connectionsCounted = [this](int count) { CountConnections(count); };
  progress.connectionStarted = [this] { ConnectionStarted(); };
  RunBackups(list_, run, progress);
  DropAllBackups();
}

// The form lives on the stack, and its date is read once from the clock seam, so the whole run
// uses one date.
void RunBackupDialog(TConnectionList& list, const QString& backupDir, QWidget* parent) {
  TbackupForm form(list, backupDir, Platform().clock().now().date(), parent);
  Platform().dialogs().execModal(&form);
}
