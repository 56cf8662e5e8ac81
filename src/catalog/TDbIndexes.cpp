// SPDX-License-Identifier: GPL-3.0-or-later
// The indexes of a connection's tables.
#include "catalog/CatalogListRows.h"
#include "catalog/SchemaListsSql.h"
#include "catalog/TDb.h"

#include "foundation/Dialogs.h"
#include "foundation/sql/ISqlRunner.h"

TIndexList* TDb::GetIndexes(const QString& TableName) {
  if (isSqLite()) {
    // SQLite's indexes are read with the table's columns: its primary key, then the others.
    if ((!indexes || !indexes->Find(TableName)) && !TableName.isEmpty() && CatalogConnected())
      if (const TTable* table = GetTableByName(TableName)) LoadSqliteTableInfo(*table);
    return indexes ? indexes->Find(TableName) : nullptr;
  }
  if (indexesByTable) {
    // The schema's indexes are on their way: this table's alone, now.
    if (!TableName.isEmpty()) LoadTableIndexes(TableName);
    return indexes ? indexes->Find(TableName) : nullptr;
  }
  if (!TableName.isEmpty() && !indexes && CatalogConnected()) {
    ISqlRunner& r = CatalogRunner();
    r.SetText(SchemaIndexesSql(*this));
    r.Open();
    auto loaded = std::make_unique<TCatalogMap<TIndex>>();
    AppendIndexRows(r, *loaded);
    indexes = std::move(loaded);
  }
  if (indexes) return indexes->Find(TableName);
  DlgChyba(QStringLiteral("Big problem! I not found table ") + TableName);
  return nullptr;
}

TIndex* TDb::GetIndexByName(const QString& TableName, const QString& IndexName) {
  const TIndexList* list = GetIndexes(TableName);
  if (list == nullptr) return nullptr;
  TIndex* found = nullptr;
  for (const auto& index : *list)
    if (index->name == IndexName) found = index.get();
  return found;
}
