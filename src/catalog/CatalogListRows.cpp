// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/CatalogListRows.h"

#include "catalog/CatalogRows.h"

#include "foundation/sql/ISqlRunner.h"

// Each column is looked up once by name before the row loop.
void AppendColumnRows(ISqlRunner& r, TCatalogMap<TColumn>& into) {
  const TCatalogField table(r, QStringLiteral("TABLE_NAME")), name(r, QStringLiteral("COLUMN_NAME")),
      dataType(r, QStringLiteral("DATA_TYPE")), description(r, QStringLiteral("DESCRIPTION")),
      columnType(r, QStringLiteral("COLUMN_TYPE")), nullable(r, QStringLiteral("IS_NULLABLE")),
      extra(r, QStringLiteral("EXTRA")), key(r, QStringLiteral("COLUMN_KEY")),
      defaultValue(r, QStringLiteral("COLUMN_DEFAULT"));
  TColumnList* list = nullptr;  // the rows of one table come together
  for (r.First(); !r.Eof(); r.Next()) {
    auto c = std::make_unique<TColumn>();
    c->table = table.Text();
    c->name = name.Text();
    c->dataType = dataType.Text();
    c->Description = description.Text();
    c->columnType = columnType.Text();
    // IS_NULLABLE "YES" reads as true and "NO" as false.
    c->isNullable = nullable.Flag();
    c->extra = extra.Text();
    c->columnKey = key.Text();
    c->defaultValue = defaultValue.Text();
    // Ensure is called only when a row's table differs, by exact comparison, from the previous
    // row's. A run of rows of one table reuses the same list.
    if (list == nullptr || list->back()->table != c->table) list = &into.Ensure(c->table);
    list->push_back(std::move(c));
  }
}

void AppendIndexRows(ISqlRunner& r, TCatalogMap<TIndex>& into) {
  const TCatalogField table(r, QStringLiteral("object_name")), name(r, QStringLiteral("index_name")),
      type(r, QStringLiteral("type_desc")), unique(r, QStringLiteral("is_unique")),
      primary(r, QStringLiteral("is_primary_key")), columns(r, QStringLiteral("index_columns_key"));
  for (r.First(); !r.Eof(); r.Next()) {
    auto index = std::make_unique<TIndex>();
    index->table = table.Text();
    index->name = name.Text();
    index->indexType = type.Text();
    // Bits such as 1 and 0 read through Flag as true and false.
    index->is_unique = unique.Flag();
    index->is_primaryKey = primary.Flag();
    index->columns = columns.Text();
    // Unlike the column rows, each index row looks up its table's list itself.
    into.Ensure(index->table).push_back(std::move(index));
  }
}
