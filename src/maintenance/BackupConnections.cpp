// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/BackupConnections.h"

#include "foundation/log/TLog.h"
#include "maintenance/ConnectionRun.h"
#include "maintenance/TBackupRun.h"

QString BackupFailuresText(int failures) {
  return QStringLiteral("The backup is incomplete: %1 of its parts failed. The lines above in red say which.")
      .arg(failures);
}

// Each connection's work is one BackupDatabase call. A failed connection adds to the run's count,
// and the run's Canceled flag decides whether to stop.
bool RunBackups(TConnectionList& list, TBackupRun& run, const TBackupProgress& progress) {
  TConnectionRun loop;
  loop.separator = QStringLiteral("--------------------");
  loop.firebirdSkipped = QStringLiteral("backed up.");
  loop.connectionsCounted = progress.connectionsCounted;
  loop.connectionStarted = progress.connectionStarted;
  loop.work = [&run](TDb& db) { return run.BackupDatabase(db); };
  loop.connectionFailed = [&run] { run.CountFailure(); };
  loop.stopRequested = [&run] { return run.Canceled(); };
  // A stopped run returns false with neither the failure line nor "Finish".
  if (!RunOverConnections(list, loop)) return false;
  // The failure count is the run's count of failed tables, logged in red before "Finish".
  if (run.FailedTables() > 0) Log().AddErrorLine(BackupFailuresText(run.FailedTables()));
  Log().Add(QStringLiteral("Finish"));
  return true;
}
