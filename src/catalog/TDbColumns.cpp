// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of a connection's tables and views.
#include "catalog/CatalogListRows.h"
#include "catalog/CatalogRows.h"
#include "catalog/SchemaListsSql.h"
#include "catalog/TDb.h"
#include "catalog/SqliteIndexes.h"
#include "catalog/TableCatalogSql.h"

#include "foundation/Dialogs.h"
#include "foundation/sql/ISqlRunner.h"

#include <algorithm>


TColumnList* TDb::GetColumns(const QString& TableName, int lvl) {
  if (TableName.isEmpty()) return nullptr;
  if (isSqLite()) {
    // SQLite tables are read one at a time, each when first asked for.
    if (Columns)
      if (TColumnList* cached = Columns->Find(TableName)) return cached;
    if (CatalogConnected())
      if (const TTable* table = GetTableByName(TableName)) return GetColumnsFromSQLite(*table);
  } else if (columnsByTable) {
    // The schema's columns are on their way: this table's alone, now.
    LoadTableColumns(TableName);
    if (TColumnList* list = Columns ? Columns->Find(TableName) : nullptr) return list;
  } else {
    if (!Columns && CatalogConnected()) {
      if (const TTable* table = GetTableByName(TableName)) {
        ISqlRunner& r = CatalogRunner();
        // MS SQL's statement of the schema leaves the views out: a view's come alone.
        r.SetText(isMsSql() && table->isView() ? MsSqlViewColumnsSql(fValue(TableName)) : SchemaColumnsSql(*this));
        r.Open();
        auto loaded = std::make_unique<TCatalogMap<TColumn>>();
        AppendColumnRows(r, *loaded);
        Columns = std::move(loaded);
        if (const TColumnList* list = Columns->Find(TableName)) LoadForeignKeyFields(TableName, *list);
      }
    }
    if (Columns) {
      TColumnList* list = Columns->Find(TableName);
      if (list == nullptr && isMsSql()) {
        // MS SQL's statement of the schema leaves the views out: a view is read alone, beside
        // the lists handed out already.
        const TTable* table = GetTableByName(TableName);
        if (table != nullptr && table->isView()) {
          LoadTableColumns(TableName);
          list = Columns ? Columns->Find(TableName) : nullptr;
        }
      }
      if (list == nullptr && lvl == 0) {
        Columns.reset();
        return GetColumns(TableName, 1);
      }
      return list;
    }
  }
  DlgChyba(QStringLiteral("Big problem! I not found table ") + TableName);
  return nullptr;
}

TColumnList* TDb::GetColumnsFromSQLite(const TTable& Table) {
  if (!Columns || !Columns->Find(Table.Name)) LoadSqliteTableInfo(Table);
  TColumnList* list = Columns->Find(Table.Name);
  LoadForeignKeyFields(Table.Name, *list);
  return list;
}

void TDb::LoadSqliteTableInfo(const TTable& Table) {
  const QString name = Table.Name;
  ISqlRunner& r = CatalogRunner();
  r.SetText(SqliteTableInfoSql(fValue(name)));
  r.Open();
  auto list = std::make_unique<TColumnList>();
  // "pk" is the column's position in the primary key (0 = not a key column).
  std::vector<std::pair<qint64, QString>> keyColumns;
  for (r.First(); !r.Eof(); r.Next()) {
    auto c = std::make_unique<TColumn>();
    c->table = name;
    c->name = CatalogText(r, QStringLiteral("name"));
    c->dataType = CatalogText(r, QStringLiteral("type"));
    c->columnType = c->dataType;
    c->isNullable = CatalogText(r, QStringLiteral("notnull")) != QLatin1String("1");
    c->defaultValue = CatalogText(r, QStringLiteral("dflt_value"));
    const qint64 keyPosition = CatalogInt(r, QStringLiteral("pk"));
    if (keyPosition != 0) {
      c->columnKey = QStringLiteral("PRI");
      keyColumns.emplace_back(keyPosition, c->name);
    }
    list->push_back(std::move(c));
  }
  TIndexList keys;
  if (!keyColumns.empty()) {
    std::stable_sort(keyColumns.begin(), keyColumns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    for (const auto& k : keyColumns) names << k.second;
    auto pk = std::make_unique<TIndex>();
    pk->table = name;
    pk->name = QStringLiteral("pk_") + names.join(QLatin1Char('_'));
    pk->indexType = QStringLiteral("pk");
    pk->columns = names.join(QLatin1Char(','));
    pk->is_unique = true;
    pk->is_primaryKey = true;
    keys.push_back(std::move(pk));
  }
  ReadSqliteIndexes(r, name, fValue(name), keys);
  // Only what is missing is stored: lists already handed out stay as they are.
  if (!Columns) Columns = std::make_unique<TCatalogMap<TColumn>>();
  if (!Columns->Find(name)) Columns->Ensure(name) = std::move(*list);
  if (!indexes) indexes = std::make_unique<TCatalogMap<TIndex>>();
  if (!indexes->Find(name)) indexes->Ensure(name) = std::move(keys);
}

TColumn* TDb::GetColumnByName(const QString& TableName, const QString& ColumnName) {
  if (GetTableByName(TableName) == nullptr) return nullptr;
  const TColumnList* list = GetColumns(TableName);
  if (list == nullptr) return nullptr;
  for (const auto& c : *list)
    if (c->name == ColumnName) return c.get();
  return nullptr;
}

void TDb::LoadForeignKeyFields(const QString& TableName, const TColumnList& ColumnList) {
  // No display fields are loaded for referenced rows.
  Q_UNUSED(TableName);
  Q_UNUSED(ColumnList);
}
