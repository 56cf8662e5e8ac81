// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/TableKeyMarks.h"

#include "catalog/TDb.h"

TTableKeyMarks TableKeyMarks(TDb& db) {
  TTableKeyMarks marks;
  const TTableList* tables = db.tables.get();
  // With no table list, or while keysByTable is set, the marks stay empty.
  if (tables == nullptr || db.keysByTable) return marks;
  for (const auto& table : *tables) {
    const TFkList* keys = db.GetFks(table->Name);
    // A table for which GetFks returns no list adds no mark.
    if (keys == nullptr) continue;
    for (const auto& fk : *keys) {
      marks.outgoing.insert(fk->table);
      marks.incoming.insert(table->Name);
    }
  }
  return marks;
}
