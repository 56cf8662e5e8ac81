// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ReadOnlyRun.h"

#include "catalog/TDb.h"
#include "foundation/config/AiSettings.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/QueryTimeLimit.h"
#include "foundation/sql/ReadOnlyQuery.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"

TReadOnlyRunResult RunReadOnly(TDb& db, ISqlRunner& runner, const QString& statement,
                               const std::function<void(ISqlRunner& runner)>& run) {
  TReadOnlyRunResult result;
  // The check comes before any connection is made. A refused statement is only logged, with its
  // reason, and is never passed to `run`.
  result.refusal = ReadOnlyRefusal(statement, db.Engine());
  if (!result.refusal.isEmpty()) {
    Log().AddNote(QStringLiteral("Not run: ") + result.refusal + QStringLiteral("\r\n") + statement);
    return result;
  }
  const int limitSeconds = AiQueryTimeLimitSeconds();
  // The runners take milliseconds; the seconds are kept for the text of the error.
  const int limitMs = limitSeconds * 1000;
  try {
    // With a catalog runner there is no connect and no read-only session: only the time limit
    // applies.
    if (db.catalogRunner != nullptr) {
      const TQueryTimeLimit limit(*db.catalogRunner, limitMs);
      run(*db.catalogRunner);
      return result;
    }
    db.dbConnect();
    TSql control(sql.Connection());
    // The order is: connect, then the read-only session on a control runner, then the limit on
    // `runner`. All of these objects stay alive until `run` returns.
    const TReadOnlyScope readOnly(control, limitMs);
    const TQueryTimeLimit limit(runner, limitMs);
    run(runner);
  } catch (const ESqlError& error) {
    // Only ESqlError is caught here; its message is passed through TimeLimitedError with the limit
    // in seconds.
    result.error = TimeLimitedError(error.Message(), limitSeconds);
    Log().AddErrorLine(result.error + QStringLiteral("\r\n") + statement);
  }
  return result;
}
