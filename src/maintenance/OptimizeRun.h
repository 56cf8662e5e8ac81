// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The optimisation run over the connection list: every table of a MySQL connection is
// rebuilt ("ALTER TABLE … FORCE"), an MS SQL database is shrunk, other connections are
// connected and their tables counted. Statements run on the database thread; a statement
// the user cancels ends the run as "Stop" does.
#include <QString>
#include <functional>

class TConnectionList;
class TDb;

struct TOptimizeProgress {
  std::function<void(int count)> connectionsCounted;
  std::function<void()> connectionStarted;
  // The number of catalog entries of the connection, then one call per entry done.
  std::function<void(int count)> objectsCounted;
  std::function<void()> objectDone;
  // Asked between tables and connections; true ends the run.
  std::function<bool()> stopRequested;
  // A statement was cancelled by the user.
  std::function<void()> statementCancelled;
};

// "ALTER TABLE " + the quoted table + " FORCE".
QString OptimizeTableSql(const TDb& db, const QString& table);
// "DBCC SHRINKDATABASE(" + the database as a literal + " )".
QString ShrinkDatabaseSql(const TDb& db);

// Optimises one connected database. A failing statement has shown its box and ends the
// connection's work; false when the run was stopped or a statement cancelled.
bool OptimizeDatabase(TDb& db, const TOptimizeProgress& progress);

// Clears the activity log and optimises every active connection; "Finish" ends a run that
// was not stopped. False when the run was stopped.
bool RunOptimize(TConnectionList& list, const TOptimizeProgress& progress = {});
