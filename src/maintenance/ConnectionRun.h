// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loop of a maintenance run over the connection list: every active row in grid order
// is selected (the main window follows), connected and handed to the run's own work; a
// connection that fails is logged (one box) and the next one is tried; between
// connections window messages run and the stop check is asked. Firebird connections,
// which are only connected to, are passed over with one line.
#include <QString>
#include <functional>

class TConnectionList;
class TDb;

struct TConnectionRun {
  // The line logged before "Database: " + name.
  QString separator;
  // Ends the line "Database: " + name + " skipped: a Firebird connection is not …".
  QString firebirdSkipped;
  std::function<void(int count)> connectionsCounted;
  std::function<void()> connectionStarted;
  // The work on a connected database; false when the run was stopped. Failures reach the
  // loop as ESqlError.
  std::function<bool(TDb& db)> work;
  std::function<void()> connectionFailed;
  // Asked after each connection; true ends the run.
  std::function<bool()> stopRequested;
};

// Clears the activity log and runs over the active rows. False when the run was stopped;
// the caller writes its closing lines ("Finish").
bool RunOverConnections(TConnectionList& list, const TConnectionRun& run);
