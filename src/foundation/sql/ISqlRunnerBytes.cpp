// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's path for script files: their batches go to the server as the file's bytes.
#include "foundation/sql/ISqlRunner.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/PostgresScript.h"
#include "foundation/sql/SqlCursor.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlScript.h"
#include "foundation/sql/StatementWait.h"

#include <QStringDecoder>

bool ISqlRunner::OpenOrExecuteScriptBytes(const QByteArray& script) {
  const TSqlCursor before = CurrentSqlCursor();
  bool result = false;
  try {
    switch (Engine()) {
      case TEngine::Postgres:
        result = RunPostgresScriptBytes(script);
        break;
      case TEngine::MySql:
      case TEngine::MsSql:
      case TEngine::Sqlite:
      case TEngine::Firebird: {
        const QList<QByteArray> batches = SplitSqlScriptBytes(script);
        SetText(QString());
        for (const QByteArray& batch : batches) result = RunScriptBytesBatch(batch);
        break;
      }
    }
  } catch (...) {
    SetSqlCursor(before);
    throw;
  }
  SetSqlCursor(before);
  return result;
}

// A reading error refuses the whole file before any statement is sent: the message is logged and
// thrown as ESqlError. The text is cleared first, so Text() no longer shows the statement run
// before.
bool ISqlRunner::RunPostgresScriptBytes(const QByteArray& script) {
  const TPostgresScript read = ReadPostgresScript(script);
  SetText(QString());
  if (!read.error.isEmpty()) {
    const QString message = SqlLayerMessage(read.error);
    Log().AddError(message);
    throw ESqlError(message);
  }
  bool result = false;
  for (const TPostgresScriptStep& step : read.steps) {
    // A COPY step sends its rows through RunScriptCopyIn and counts as no result set, so a script
    // whose last step is a COPY returns false.
    if (step.copyIn) {
      RunScriptCopyIn(step.statement, step.rows);
      result = false;
    } else {
      result = RunScriptBytesBatch(step.statement);
    }
  }
  return result;
}

// Both kinds of script step go through here: it sets the text that is shown and logged, switches
// to the wait cursor, and runs `run` inside a TStatementRunningScope. Only ESqlError is logged
// before it is rethrown. On any throw, rowsAffected_ keeps the value of the step before.
TBatchOutcome ISqlRunner::RunLoggedScriptStep(const QByteArray& statement, const std::function<TBatchOutcome()>& run) {
  SetText(QString::fromUtf8(statement));  // what the log and Text() show; the bytes are what is sent
  SetSqlCursor(TSqlCursor::SqlWait);
  Log().AddSql(text_);
  TBatchOutcome outcome;
  try {
    const TStatementRunningScope running;
    outcome = run();
  } catch (const ESqlError& e) {
    LogStatementError(e);
    throw;
  }
  rowsAffected_ = outcome.rowsAffected;
  return outcome;
}

void ISqlRunner::RunScriptCopyIn(const QByteArray& statement, const QByteArray& rows) {
  const TBatchOutcome outcome = RunLoggedScriptStep(statement, [&] { return RunCopyInBytes(statement, rows); });
  Log().AddNote(QStringLiteral("Copied %1 rows").arg(outcome.rowsAffected));
}

// This version refuses every copy with ESqlError, so the COPY step fails inside
// RunLoggedScriptStep and gets logged there.
TBatchOutcome ISqlRunner::RunCopyInBytes(const QByteArray&, const QByteArray&) {
  throw ESqlError(SqlLayerMessage(QStringLiteral("Only a PostgreSQL connection takes the rows of COPY ... FROM stdin.")));
}

// `fetched` replaces result_ only when the outcome reports a result set; the runner is then made
// active at record 0. A batch without a result set leaves result_ and active_ as they were and
// returns false.
bool ISqlRunner::RunScriptBytesBatch(const QByteArray& batch) {
  TSqlResult fetched;
  const TBatchOutcome outcome = RunLoggedScriptStep(batch, [&] { return RunBatchBytes(batch, fetched); });
  if (!outcome.hasResultSet) {
    Log().AddNote(QStringLiteral("Executed"));
    return false;
  }
  result_ = std::move(fetched);
  active_ = true;
  recNo_ = 0;
  return true;
}

// RunBatch takes text, so the bytes are decoded as UTF-8 and the batch runs even when decoding
// fails. For example, a byte 0xFF inside a literal reaches the server as U+FFFD, and the note is
// logged once per batch.
TBatchOutcome ISqlRunner::RunBatchBytes(const QByteArray& bytes, TSqlResult& result) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  if (utf8.hasError())
    Log().AddNote(QStringLiteral("This connection takes statements as text: bytes of the script that are not UTF-8 "
                                 "were sent as replacement characters (U+FFFD)."));
  return RunBatch(text, TSqlParams(), result);
}
