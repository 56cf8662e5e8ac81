// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SqliteRebuildConfirm.h"

#include "catalog/schema/SqliteRebuild.h"
#include "foundation/Dialogs.h"
#include "foundation/sql/SqlErrors.h"
#include "query/TrunSql.h"

bool ConfirmSqliteRebuild(TDb& db, const QString& table, const TSqliteTableChange& change, const QString& title) {
  TSqliteRebuild rebuild;
  try {
    // A failure to read the catalog becomes the rebuild's problem text, so both failure kinds take
    // the same path below.
    rebuild = SqliteRebuildScript(db, table, change);
  } catch (const ESqlError& e) {  // the catalog could not be read (no connection, a locked file)
    rebuild.problem = e.Message();
  }
  // With any problem, the message is shown, nothing runs, and the result is false.
  if (!rebuild.problem.isEmpty()) {
    DlgChyba(rebuild.problem);
    return false;
  }
  // An empty optional means the run dialog was cancelled. Otherwise the returned text is what
  // runs.
  const std::optional<QString> confirmed = TrunSql::Ask(title, rebuild.script);
  // RunSqliteRebuild reports success by returning an empty message.
  return confirmed && RunSqliteRebuild(db, *confirmed).isEmpty();
}
