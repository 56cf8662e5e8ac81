// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SelectCatalog.h"

#include "catalog/TDb.h"

namespace {
// Copies the key's two table names and its column pairs in reference order.
TSelectKey KeyOf(const TFk& fk) {
  TSelectKey key{fk.table, fk.referencedTable, {}};
  for (int i = 0; i < fk.RefCount(); ++i) key.pairs.append({fk.Ref(i).column, fk.Ref(i).referencedColumn});
  return key;
}

void AddColumns(TDb& db, const QString& table, TSelectCatalog& catalog) {
  // A table already read, or a name GetTableByName does not find, is skipped, so unknown names
  // stay out of `columns`. A found table with no column list gets an empty list.
  if (catalog.columns.contains(table) || db.GetTableByName(table) == nullptr) return;
  QStringList names;
  if (const TColumnList* columns = db.GetColumns(table)) {
    for (const auto& column : *columns) names.append(column->name);
  }
  catalog.columns.insert(table, names);
}
} // namespace

// Incoming keys come from GetFks and outgoing keys from GetFksFrom. Columns are read for the
// selected table first, then for each table the keys name, each table once.
TSelectCatalog ReadSelectCatalog(TDb& db, const QString& table) {
  TSelectCatalog catalog;
  catalog.table = table;
  if (const TFkList* incoming = db.GetFks(table)) {
    for (const auto& fk : *incoming) catalog.incoming.push_back(KeyOf(*fk));
  }
  for (const TFk* fk : db.GetFksFrom(table)) catalog.outgoing.push_back(KeyOf(*fk));
  AddColumns(db, table, catalog);
  for (const TSelectKey& key : catalog.incoming) AddColumns(db, key.table, catalog);
  for (const TSelectKey& key : catalog.outgoing) AddColumns(db, key.referencedTable, catalog);
  return catalog;
}
