// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/DefinitionSave.h"

#include "catalog/SqliteStoredSql.h"
#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlScript.h"
#include "query/TrunSql.h"

#include <exception>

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
} // namespace

bool SaveViewDefinition(TDb& db, TTable& view, const QString& text) {
  const QString message = QStringLiteral("Save ") + view.getObjectName() + QLatin1Char(' ') + view.Name;
  bool saved = false;
  if (db.isSqLite()) {
    const std::optional<QString> confirmed = TrunSql::Ask(message, text);
    saved = confirmed && ReplaceSqliteView(db, view, *confirmed);
  } else {
    saved = TrunSql::showQuestion(message, text, nullptr, QString(), &db);
  }
  if (saved) view.clearDefinition();
  return saved;
}

bool SaveRoutineDefinition(TDb& db, TFunction& routine, const QString& text) {
  const QString old = routine.Definition;
  routine.SetDefinition(text);
  const QString script = db.isMsSql() ? routine.getSqlDropAndCreateMsSql(db) : routine.getSqlDropAndCreateMySql(db);
  const QString message = QStringLiteral("Save ") + routine.getObjectName().toLower() + QLatin1Char(' ') + routine.Name;
  const bool saved = TrunSql::showQuestion(message, script, nullptr, QString(), &db);
  if (!saved) routine.SetDefinition(old);
  return saved;
}
