#include "ui/main/SqliteRebuildConfirm.h"

#include "catalog/schema/SqliteRebuild.h"
#include "foundation/Dialogs.h"
#include "query/TrunSql.h"

bool ConfirmSqliteRebuild(TDb& db, const QString& table, const TSqliteTableChange& change, const QString& title) {
  const TSqliteRebuild rebuild = SqliteRebuildScript(db, table, change);
  if (!rebuild.problem.isEmpty()) {
    DlgChyba(rebuild.problem);
    return false;
  }
  const std::optional<QString> confirmed = TrunSql::Ask(title, rebuild.script);
  return confirmed && RunSqliteRebuild(db, *confirmed).isEmpty();
}
