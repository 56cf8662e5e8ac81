// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the column and index statements, filed under their tables, and the merge of a
// schema's lists into a cache that already holds some tables' lists.
#include "catalog/TCatalogMap.h"
#include "catalog/TColumn.h"
#include "catalog/TIndex.h"

class ISqlRunner;

// Appends the open result's rows (the fields of MySqlColumnsSql; DESCRIPTION where the
// result has it) to the lists of their TABLE_NAME.
void AppendColumnRows(ISqlRunner& r, TCatalogMap<TColumn>& into);
// Appends the rows of the index statements (object_name, index_name, type_desc, is_unique,
// is_primary_key, index_columns_key) to the lists of their object_name.
void AppendIndexRows(ISqlRunner& r, TCatalogMap<TIndex>& into);

// Moves the lists of `loaded` that `into` lacks (by exact name) into it: lists already in
// `into` stay the same objects, so what was handed out of them stays valid.
template <class T>
void AddMissingLists(TCatalogMap<T>& into, TCatalogMap<T>& loaded) {
  auto& lists = into.Lists();
  for (auto& [name, list] : loaded.Lists())
    if (lists.find(name) == lists.end()) lists.emplace(name, std::move(list));
  loaded.Clear();
}
