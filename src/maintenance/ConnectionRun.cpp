// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/ConnectionRun.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"

#include <QCoreApplication>

bool RunOverConnections(TConnectionList& list, const TConnectionRun& run) {
  const int rows = list.Grid().RowCount();
  int active = 0;
  // Counted before the run starts, so the count includes rows whose connection turns out to be
  // missing.
  for (int row = 1; row < rows; ++row) active += list.RowActive(row) ? 1 : 0;
  if (run.connectionsCounted) run.connectionsCounted(active);
  Log().Clear();
  for (int row = 1; row < rows; ++row) {
    if (!list.RowActive(row)) continue;
    if (run.connectionStarted) run.connectionStarted();
    // Selected before the connection is fetched, so the main window shows the connection being
    // worked on.
    list.SelectRow(row);
    TDb* db = list.GetDbByRow(row);
    // A row without a connection has already been reported as started, but it is passed over
    // without a log line.
    if (db == nullptr) continue;
    if (db->isIB()) {
      Log().Add(QStringLiteral("Database: ") + db->name + QStringLiteral(" skipped: a Firebird connection is not ") +
                run.firebirdSkipped);
      continue;
    }
    Log().Add(run.separator);
    Log().Add(QStringLiteral("Database: ") + db->name);
    try {
      // A failed connect is turned into ESqlError, so the catch below logs it like any other
      // statement failure.
      if (!db->dbConnect()) throw ESqlError(QStringLiteral("The connection ") + db->name +
                                            QStringLiteral(" lacks its host, database, user or password."));
      Log().Add(QStringLiteral("connected"));
      // A false from the work ends the whole run at once, without the message pump or the stop
      // check below.
      if (run.work && !run.work(*db)) return false;
    } catch (const ESqlError& e) {
      if (run.connectionFailed) run.connectionFailed();
      Log().AddError(e.Message());
    }
    // Lets pending window messages, such as a stop click, be handled before stopRequested is
    // asked.
    QCoreApplication::processEvents();
    if (run.stopRequested && run.stopRequested()) return false;
  }
  return true;
}
