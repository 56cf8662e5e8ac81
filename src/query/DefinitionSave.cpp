// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/DefinitionSave.h"

#include "catalog/SqliteStoredSql.h"
#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlScript.h"
#include "foundation/sql/SqlTransaction.h"
#include "query/TrunSql.h"

#include <exception>
#include <optional>

namespace {
// SQLite: drop and create in one transaction, with the view's triggers made again; any
// failure rolls it back.
bool ReplaceSqliteView(TDb& db, const TTable& view, const QString& text) {
  const QStringList batches = SplitSqlScript(text);
  if (batches.isEmpty() || !TrunSql::Connect(db)) return false;
  ISqlRunner& runner = db.CatalogRunner();
  const auto run = [&runner](const QString& statement) {
    runner.SetText(statement);
    runner.Execute();
  };
  try {
    run(QStringLiteral("BEGIN"));
  } catch (const std::exception&) {
    return false;  // logged by the runner
  }
  try {
    const QStringList triggers = SqliteTableObjectSql(db, runner, view.Name, {QStringLiteral("trigger")});
    run(QStringLiteral("DROP VIEW ") + db.fTable(view.Name));
    for (const QString& batch : batches) run(batch);
    for (const QString& trigger : triggers) run(trigger);
    run(QStringLiteral("COMMIT"));
    return true;
  } catch (const std::exception&) {
    try {
      run(QStringLiteral("ROLLBACK"));
    } catch (const std::exception&) {
      // The failure that led here is the one the user sees.
    }
    return false;
  }
}

// PostgreSQL: the confirmed text runs inside one transaction (its DDL is transactional), so a
// text that fails leaves the object as it was.
bool RunPostgresInTransaction(TDb& db, const QString& text) {
  if (!TrunSql::Connect(db)) return false;
  ISqlRunner& runner = db.CatalogRunner();
  try {
    RunInTransaction(runner, [&] {
      runner.SetText(text);
      runner.Execute();
    });
    return true;
  } catch (const ESqlError& e) {
    // A failed statement was logged by the runner; an open transaction of the user's is not.
    if (e.Message() == OpenTransactionMessage()) Log().AddError(e.Message());
    return false;
  }
}

// Asks with `message` and runs the confirmed text as the engine needs it.
bool AskAndRun(TDb& db, const QString& message, const QString& text) {
  if (!db.isPostgres()) return TrunSql::showQuestion(message, text, nullptr, QString(), &db);
  const std::optional<QString> confirmed = TrunSql::Ask(message, text);
  return confirmed && RunPostgresInTransaction(db, *confirmed);
}
} // namespace

bool SaveViewDefinition(TDb& db, TTable& view, const QString& text) {
  const QString message = QStringLiteral("Save ") + view.getObjectName() + QLatin1Char(' ') + view.Name;
  bool saved = false;
  if (db.isSqLite()) {
    const std::optional<QString> confirmed = TrunSql::Ask(message, text);
    saved = confirmed && ReplaceSqliteView(db, view, *confirmed);
  } else {
    saved = AskAndRun(db, message, text);
  }
  if (saved) view.clearDefinition();
  return saved;
}

bool SaveRoutineDefinition(TDb& db, TFunction& routine, const QString& text) {
  const QString old = routine.Definition;
  routine.SetDefinition(text);
  const QString script = db.getSqlDropAndCreate(routine);
  const QString message = QStringLiteral("Save ") + routine.getObjectName().toLower() + QLatin1Char(' ') + routine.Name;
  const bool saved = AskAndRun(db, message, script);
  if (!saved) routine.SetDefinition(old);
  return saved;
}
