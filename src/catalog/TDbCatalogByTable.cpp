// SPDX-License-Identifier: GPL-3.0-or-later
// A table's columns and indexes read alone while the schema's load in the background, and
// the schema's lists put in beside them.
#include "catalog/CatalogListRows.h"
#include "catalog/SchemaListsSql.h"
#include "catalog/TDb.h"

#include "foundation/sql/ISqlRunner.h"

namespace {
template <class T>
using TAppendRows = void (*)(ISqlRunner&, TCatalogMap<T>&);

// The lists the statement gives, in a map of their own.
template <class T>
std::unique_ptr<TCatalogMap<T>> ReadLists(ISqlRunner& r, const QString& text, TAppendRows<T> append) {
  r.SetText(text);
  r.Open();
  auto loaded = std::make_unique<TCatalogMap<T>>();
  append(r, *loaded);
  return loaded;
}

// Puts lists into a cache (made when absent); the lists it holds stay.
template <class T>
void PutLists(std::unique_ptr<TCatalogMap<T>>& cache, std::unique_ptr<TCatalogMap<T>> loaded) {
  if (cache)
    AddMissingLists(*cache, *loaded);
  else
    cache = std::move(loaded);
}
} // namespace

void TDb::LoadTableColumns(const QString& TableName) {
  if (columnsOfTables.contains(TableName) || !CatalogConnected()) return;
  const TTable* table = GetTableByName(TableName);
  if (table == nullptr) return;
  if (columnsOfTables.size() >= kTablesReadAlone) {
    LoadAllColumns();
    // MS SQL's statement of the schema leaves the views out: a view is read alone still.
    if (Columns && Columns->Contains(TableName)) return;
  }
  PutLists(Columns, ReadLists<TColumn>(CatalogRunner(), TableColumnsSql(Engine(), fValue(TableName), table->isView()),
                                       AppendColumnRows));
  if (columnsByTable) columnsOfTables.insert(TableName);  // unless the schema's came meanwhile
}

void TDb::LoadTableIndexes(const QString& TableName) {
  if (indexesOfTables.contains(TableName) || !CatalogConnected() || GetTableByName(TableName) == nullptr) return;
  if (indexesOfTables.size() >= kTablesReadAlone) {
    LoadAllIndexes();
    return;
  }
  PutLists(indexes, ReadLists<TIndex>(CatalogRunner(), TableIndexesSql(Engine(), fValue(TableName)), AppendIndexRows));
  if (indexesByTable) indexesOfTables.insert(TableName);
}

void TDb::LoadAllColumns() {
  if (columnsByTable && CatalogConnected())
    InstallSchemaColumns(ReadLists<TColumn>(CatalogRunner(), SchemaColumnsSql(*this), AppendColumnRows));
}

void TDb::LoadAllIndexes() {
  if (indexesByTable && CatalogConnected())
    InstallSchemaIndexes(ReadLists<TIndex>(CatalogRunner(), SchemaIndexesSql(*this), AppendIndexRows));
}

void TDb::InstallSchemaColumns(std::unique_ptr<TCatalogMap<TColumn>> loaded) {
  columnsByTable = false;
  columnsOfTables.clear();
  PutLists(Columns, std::move(loaded));
}

void TDb::InstallSchemaIndexes(std::unique_ptr<TCatalogMap<TIndex>> loaded) {
  indexesByTable = false;
  indexesOfTables.clear();
  PutLists(indexes, std::move(loaded));
}

void TDb::DropColumnsAndIndexes() {
  Columns.reset();
  indexes.reset();
  columnsOfTables.clear();
  indexesOfTables.clear();
  columnsByTable = ReadsListsByTable(Engine());
  indexesByTable = columnsByTable;
}
