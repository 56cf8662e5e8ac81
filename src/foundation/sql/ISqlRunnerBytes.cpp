// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's path for script files: their batches go to the server as the file's bytes.
#include "foundation/sql/ISqlRunner.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/SqlCursor.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlScript.h"
#include "foundation/sql/StatementWait.h"

#include <QStringDecoder>

bool ISqlRunner::OpenOrExecuteScriptBytes(const QByteArray& script) {
  const TSqlCursor before = CurrentSqlCursor();
  bool result = false;
  try {
    const QList<QByteArray> batches = SplitSqlScriptBytes(script);
    SetText(QString());
    for (const QByteArray& batch : batches) result = RunScriptBytesBatch(batch);
  } catch (...) {
    SetSqlCursor(before);
    throw;
  }
  SetSqlCursor(before);
  return result;
}

bool ISqlRunner::RunScriptBytesBatch(const QByteArray& batch) {
  SetText(QString::fromUtf8(batch));  // what the log and Text() show; the bytes are what is sent
  SetSqlCursor(TSqlCursor::SqlWait);
  Log().AddSql(text_);
  TSqlResult fetched;
  TBatchOutcome outcome;
  try {
    const TStatementRunningScope running;
    outcome = RunBatchBytes(batch, fetched);
  } catch (const ESqlError& e) {
    LogStatementError(e);
    throw;
  }
  rowsAffected_ = outcome.rowsAffected;
  if (!outcome.hasResultSet) {
    Log().AddNote(QStringLiteral("Executed"));
    return false;
  }
  result_ = std::move(fetched);
  active_ = true;
  recNo_ = 0;
  return true;
}

TBatchOutcome ISqlRunner::RunBatchBytes(const QByteArray& bytes, TSqlResult& result) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  if (utf8.hasError())
    Log().AddNote(QStringLiteral("This connection takes statements as text: bytes of the script that are not UTF-8 "
                                 "were sent as replacement characters (U+FFFD)."));
  return RunBatch(text, TSqlParams(), result);
}
