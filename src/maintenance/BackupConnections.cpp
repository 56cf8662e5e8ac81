// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/BackupConnections.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "maintenance/TBackupRun.h"

#include <QCoreApplication>

QString BackupFailuresText(int failures) {
  return QStringLiteral("The backup is incomplete: %1 of its parts failed. The lines above in red say which.")
      .arg(failures);
}

bool RunBackups(TConnectionList& list, TBackupRun& run, const TBackupProgress& progress) {
  const int rows = list.Grid().RowCount();
  int active = 0;
  for (int row = 1; row < rows; ++row) active += list.RowActive(row) ? 1 : 0;
  if (progress.connectionsCounted) progress.connectionsCounted(active);
  Log().Clear();
  for (int row = 1; row < rows; ++row) {
    if (!list.RowActive(row)) continue;
    if (progress.connectionStarted) progress.connectionStarted();
    list.SelectRow(row);
    TDb* db = list.GetDbByRow(row);
    if (db == nullptr) continue;
    if (db->isIB()) {
      Log().Add(QStringLiteral("Database: ") + db->name + QStringLiteral(" skipped: a Firebird connection is not backed up."));
      continue;
    }
    Log().Add(QStringLiteral("--------------------"));
    Log().Add(QStringLiteral("Database: ") + db->name);
    try {
      if (!db->dbConnect()) throw ESqlError(QStringLiteral("The connection ") + db->name +
                                            QStringLiteral(" lacks its host, database, user or password."));
      Log().Add(QStringLiteral("connected"));
      if (!run.BackupDatabase(*db)) return false;
    } catch (const ESqlError& e) {
      run.CountFailure();
      Log().AddError(e.Message());
    }
    QCoreApplication::processEvents();
    if (run.Canceled()) return false;
  }
  if (run.FailedTables() > 0) Log().AddErrorLine(BackupFailuresText(run.FailedTables()));
  Log().Add(QStringLiteral("Finish"));
  return true;
}
