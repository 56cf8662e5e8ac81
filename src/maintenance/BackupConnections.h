// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backup run over the connection list: every active row in grid order is selected (the
// main window follows), connected and backed up; a connection's failure is logged and the
// run goes on with the next one; "Finish" ends a run that was not stopped.
#include <QString>
#include <functional>

class TConnectionList;
class TBackupRun;

struct TBackupProgress {
  std::function<void(int count)> connectionsCounted;
  std::function<void()> connectionStarted;
};

// The red line before "Finish" of a run with failures.
QString BackupFailuresText(int failures);

// Clears the activity log and runs; a run with failures says so before "Finish". False
// when the run was stopped.
bool RunBackups(TConnectionList& list, TBackupRun& run, const TBackupProgress& progress = {});
