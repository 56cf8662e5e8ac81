// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/CheckedChange.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlParamScan.h"
#include "foundation/sql/SqlTransaction.h"
#include "foundation/sql/TSqlParams.h"

namespace {

// Only parameters the statement declares are set; map entries the runner does not know are
// ignored. A null QVariant binds NULL, anything else binds as text.
void Bind(ISqlRunner& runner, const QVariantMap& params) {
  for (auto it = params.begin(); it != params.end(); ++it) {
    TSqlParam* param = runner.FindParam(it.key());
    if (param == nullptr) continue;
    if (it.value().isNull())
      param->Clear();
    else
      param->SetAsWideString(it.value().toString());
  }
}

// Runs a transaction statement; logged like every statement the program runs.
void RunControl(ISqlRunner& runner, const QString& statement) {
  // An empty control statement is skipped, so an engine whose transaction statements are empty
  // runs the change without a transaction.
  if (statement.isEmpty()) return;
  Log().AddSql(statement);
  runner.SetText(statement);
  runner.ExecSQL();
}

// A failed rollback is only noted in the log, so the caller still sees the original error or
// outcome.
void RollbackQuietly(ISqlRunner& runner, const QString& statement) {
  try {
    RunControl(runner, statement);
  } catch (const ESqlError& e) {
    Log().AddNote(e.Message());
  }
}
} // namespace

QString TChangeOutcome::Message() const {
  switch (result) {
  case TChangeResult::Done: return QString();
  case TChangeResult::NotFound:
    return expectedRows == 1 ? QStringLiteral("The record was not found - nothing was changed.")
                             : QStringLiteral("No record was found - nothing was changed.");
  case TChangeResult::TooMany:
    return QStringLiteral("The condition matches %1 records instead of %2 - nothing was changed.")
        .arg(rows)
        .arg(expectedRows);
  }
  return QString();
}

QString LoggedStatement(const ISqlRunner& runner, const QString& statement, const QVariantMap& params) {
  // The parameters are taken from the statement's own names. A name missing from the map reads as
  // a null QVariant and is written as NULL.
  if (params.isEmpty()) return statement;
  TSqlParams bound;
  bound.Rebuild(SqlParamNames(statement, runner.Engine()));
  for (int i = 0; i < bound.Count(); ++i) {
    const QVariant value = params.value(bound[i].Name());
    if (value.isNull())
      bound[i].Clear();
    else
      bound[i].SetAsWideString(value.toString());
  }
  return WriteSqlParams(statement, bound, runner.Engine());
}

TChangeOutcome RunCheckedChange(ISqlRunner& runner, const TCheckedChange& change) {
  const TEngine engine = runner.Engine();
  TChangeOutcome outcome;
  outcome.expectedRows = change.expectedRows;
  const QString rollback = SqlRollback(engine);
  RunControl(runner, SqlBeginTransaction(engine));
  // The count is taken only on MySQL and only when a count statement is given; every other case
  // trusts RowsAffected.
  const bool countFirst = engine == TEngine::MySql && !change.countStatement.isEmpty();
  const QString logged = LoggedStatement(runner, change.statement, change.params);
  try {
    if (countFirst) {
      runner.SetText(change.countStatement);
      runner.Open();
      outcome.rows = runner.Fields(0).AsLargeInt();
      runner.Close();
    }
    // With a count, the statement runs only when 1..expectedRows records match. Example: expected
    // 1 and a count of 3 skip the statement, which gives TooMany and a rollback.
    if (!countFirst || (outcome.rows > 0 && outcome.rows <= change.expectedRows)) {
      Log().AddSql(logged);
      runner.SetText(change.statement);
      Bind(runner, change.params);
      runner.ExecSQL();
      Log().AddNote(QStringLiteral("Rows affected: ") + QString::number(runner.RowsAffected()));
      if (!countFirst) outcome.rows = runner.RowsAffected();
    }
  } catch (const ESqlError& e) {
    Log().AddError(e.Message(), logged);
    RollbackQuietly(runner, rollback);
    // The error is logged and rolled back, then rethrown unchanged to the caller.
    throw;
  }
  // Rows of 0 or fewer give NotFound, more than expected give TooMany, and anything else stays
  // Done. Without a count the statement has already run here, so a refusal relies on the rollback
  // to undo it.
  if (outcome.rows <= 0)
    outcome.result = TChangeResult::NotFound;
  else if (outcome.rows > change.expectedRows)
    outcome.result = TChangeResult::TooMany;
  if (outcome.Done()) {
    RunControl(runner, SqlCommit(engine));
  } else {
    RollbackQuietly(runner, rollback);
    Log().AddNote(outcome.Message());
  }
  return outcome;
}
