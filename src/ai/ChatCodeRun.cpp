// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatCodeRun.h"

#include "ai/ChatCodeTable.h"
#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/selection/GoToRequest.h"
#include "foundation/sql/ReadOnlyQuery.h"

TChatRunHooks& ChatRunHooks() {
  static TChatRunHooks hooks;
  return hooks;
}

bool ChatRunAvailable() { return ChatRunHooks().selectTable && ChatRunHooks().openQuery; }

TChatRunTarget ChatRunTarget(const QString& code, TDb* db) {
  if (db == nullptr || !db->Driver()) return {};
  const TEngine engine = db->Engine();
  // The data view runs the code's condition as its filter: it must be the whole of what the
  // code does, and one read-only query.
  const std::optional<TPlainTableQuery> query = PlainTableQuery(code, engine);
  if (!query || !ReadOnlyRefusal(code, engine).isEmpty()) return {};
  const TTable* table = CatalogTableNamed(query->table, *db);
  if (table == nullptr) return {};
  return {table->Name, query->condition};
}

void RunChatCode(const QString& code, TDb* db) {
  if (!ChatRunAvailable()) return;
  const TChatRunTarget target = ChatRunTarget(code, db);
  TChatRunHooks& hooks = ChatRunHooks();
  if (hooks.releaseFillToggle) hooks.releaseFillToggle();
  if (target.tableName.isEmpty()) {
    hooks.openQuery(code);
  } else {
    hooks.selectTable(target.tableName, target.condition);
  }
}
