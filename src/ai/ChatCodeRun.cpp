#include "ai/ChatCodeRun.h"

#include "ai/ChatCodeTable.h"
#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "foundation/sql/ReadOnlyQuery.h"

TChatRunHooks& ChatRunHooks() {
  static TChatRunHooks hooks;
  return hooks;
}

bool ChatRunAvailable() { return ChatRunHooks().selectTable && ChatRunHooks().openQuery; }

TChatRunTarget ChatRunTarget(const QString& code, TDb* db) {
  if (db == nullptr) return {};
  const TTable* table = GetTableFromSelect(code, *db);
  // The data view runs the code's condition as its filter: anything but one read-only query
  // would run more than the user sees there.
  if (table == nullptr || !ReadOnlyRefusal(code, db->Engine()).isEmpty()) return {};
  return {table->Name};
}

void RunChatCode(const QString& code, TDb* db) {
  if (!ChatRunAvailable()) return;
  const TChatRunTarget target = ChatRunTarget(code, db);
  TChatRunHooks& hooks = ChatRunHooks();
  if (hooks.releaseFillToggle) hooks.releaseFillToggle();
  if (target.tableName.isEmpty()) {
    hooks.openQuery(code);
  } else {
    hooks.selectTable(target.tableName, code);
  }
}
