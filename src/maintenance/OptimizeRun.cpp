// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/OptimizeRun.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "maintenance/ConnectionRun.h"

#include <QCoreApplication>

namespace {
bool Stopped(const TOptimizeProgress& progress) { return progress.stopRequested && progress.stopRequested(); }

// Runs one statement through the runner, which logs it and shows its failure. False when
// it failed or was cancelled (then `cancelled` is set).
bool RunStatement(TDb& db, const QString& statement, bool& cancelled) {
  ISqlRunner& runner = db.CatalogRunner();
  runner.SetText(statement);
  try {
    runner.Execute();
  } catch (const ESqlCancelled&) {
    cancelled = true;
    return false;
  } catch (const ESqlError&) {
    return false;  // logged and shown by the runner
  }
  return true;
}

void CountObjects(const TOptimizeProgress& progress, int count) {
  if (progress.objectsCounted) progress.objectsCounted(count);
}
} // namespace

QString OptimizeTableSql(const TDb& db, const QString& table) {
  // PostgreSQL gives back the space of dead rows and renews the planner's statistics.
  if (db.isPostgres()) return QStringLiteral("VACUUM (ANALYZE) ") + db.fTable(table);
  return QStringLiteral("ALTER TABLE ") + db.fTable(table) + QStringLiteral(" FORCE");
}

QString ShrinkDatabaseSql(const TDb& db) {
  return QStringLiteral("DBCC SHRINKDATABASE(") + db.fValue(db.database) + QStringLiteral(" )");
}

bool OptimizeDatabase(TDb& db, const TOptimizeProgress& progress) {
  bool cancelled = false;
  bool rebuild = false;
  switch (db.Engine()) {
    case TEngine::MsSql: {
      // The server shrinks the whole database at once: one object.
      CountObjects(progress, 1);
      const bool done = RunStatement(db, ShrinkDatabaseSql(db), cancelled);
      if (cancelled) {
        if (progress.statementCancelled) progress.statementCancelled();
        return false;
      }
      if (done && progress.objectDone) progress.objectDone();
      return !Stopped(progress);
    }
    case TEngine::MySql:
    case TEngine::Postgres: rebuild = true; break;
    case TEngine::Sqlite:
    case TEngine::Firebird: break;  // connected and counted only
  }
  TTableList* tables = db.GetTables();
  if (tables == nullptr) throw ESqlError(QStringLiteral("The table list of ") + db.name + QStringLiteral(" cannot be read."));
  CountObjects(progress, static_cast<int>(tables->size()));
  // The names first: a statement's wait may let the catalog be reloaded.
  QStringList names;
  QList<bool> views;
  for (const auto& table : *tables) {
    names.append(table->Name);
    views.append(table->isView());
  }
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (rebuild && !views[i] && !RunStatement(db, OptimizeTableSql(db, names[i]), cancelled)) {
      if (!cancelled) return true;  // the next connection
      if (progress.statementCancelled) progress.statementCancelled();
      return false;
    }
    QCoreApplication::processEvents();
    if (Stopped(progress)) return false;
    if (progress.objectDone) progress.objectDone();
  }
  return true;
}

bool RunOptimize(TConnectionList& list, const TOptimizeProgress& progress) {
  TConnectionRun loop;
  loop.separator = QString(100, QLatin1Char('-'));
  loop.firebirdSkipped = QStringLiteral("optimized.");
  loop.connectionsCounted = progress.connectionsCounted;
  loop.connectionStarted = progress.connectionStarted;
  loop.work = [&progress](TDb& db) { return OptimizeDatabase(db, progress); };
  loop.stopRequested = progress.stopRequested;
  if (!RunOverConnections(list, loop)) return false;
  Log().Add(QStringLiteral("Finish"));
  return true;
}
