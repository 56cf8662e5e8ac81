// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/SqliteFks.h"

#include "catalog/CatalogRows.h"
#include "catalog/KeyCatalogSql.h"

#include "foundation/sql/ISqlRunner.h"

#include <algorithm>

namespace {
// True when any column pair of the key has an empty referenced column. Such keys are dropped only
// after every row is read.
bool ParentColumnMissing(const std::unique_ptr<TFk>& fk) {
  for (int i = 0; i < fk->RefCount(); ++i)
    if (fk->Ref(i).referencedColumn.isEmpty()) return true;
  return false;
}
}  // namespace

std::unique_ptr<TCatalogMap<TFk>> ReadSqliteFks(ISqlRunner& r, const QHash<QString, QString>& tableNames) {
  r.SetText(SqliteFksSql());
  r.Open();
  auto loaded = std::make_unique<TCatalogMap<TFk>>();
  TFk* current = nullptr;
  qint64 currentId = -1;
  int place = 0;  // of the current key among its table's keys
  for (r.First(); !r.Eof(); r.Next()) {
    const QString table = CatalogText(r, QStringLiteral("TABLE_NAME"));
    const qint64 id = CatalogInt(r, QStringLiteral("KEY_ID"));
    // A key starts whenever the table or KEY_ID differs from the previous row, so the rows of one
    // key must come one after another.
    if (current == nullptr || current->table != table || currentId != id) {
      // Counts from 1 within a table and starts again on a new table: two keys of "orders" become
      // FK_orders_1 and FK_orders_2, and the next table's first key is again _1.
      place = current != nullptr && current->table == table ? place + 1 : 1;
      currentId = id;
      const QString declared = CatalogText(r, QStringLiteral("REFERENCED_TABLE_NAME"));
      auto fk = std::make_unique<TFk>();
      fk->table = table;
      // A name missing from the map keeps its declared spelling.
      fk->referencedTable = tableNames.value(declared.toLower(), declared);
      fk->constraint = QStringLiteral("FK_") + table + QLatin1Char('_') + QString::number(place);
      fk->onUpdate = CatalogText(r, QStringLiteral("UPDATE_RULE"));
      fk->onDelete = CatalogText(r, QStringLiteral("DELETE_RULE"));
      current = fk.get();
      // The key is filed under the table it references, not its own; `current` stays valid after
      // the move because only the owning pointer moves.
      loaded->Ensure(fk->referencedTable).push_back(std::move(fk));
    }
    current->AddRef(CatalogText(r, QStringLiteral("COLUMN_NAME")), CatalogText(r, QStringLiteral("REFERENCED_COLUMN_NAME")));
  }
  // The non-const Lists() also marks the map's letter-case index stale, which the erasing needs.
  for (auto& [name, list] : loaded->Lists()) std::erase_if(list, ParentColumnMissing);
  return loaded;
}
