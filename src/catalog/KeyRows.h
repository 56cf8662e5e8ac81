// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the foreign-key catalog statements and the key lists made of them: read from
// the information_schema views or from MariaDB's InnoDB dictionary, filed under the
// referenced table, and merged into a key cache that already holds some tables' keys.
#include "catalog/TCatalogMap.h"
#include "catalog/TFk.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ISqlRunner;

// One column pair of one key.
struct TKeyRow {
  QString table;
  QString column;
  QString constraint;
  QString referencedTable;
  QString referencedColumn;
  QString updateRule;
  QString deleteRule;
};
using TKeyRows = std::vector<TKeyRow>;

// Appends the open result's rows (the columns of MySqlFksSql).
void AppendKeyRows(ISqlRunner& r, TKeyRows& rows);
// Whether the server keeps the InnoDB dictionary's key views: MariaDB does (MySQL 8 renamed
// them, and reads its information_schema fast).
bool HasInnoDbKeyViews(const QString& serverVersion);
// MariaDB's InnoDB dictionary: runs InnoDbFksSql and InnoDbFkColumnsSql through `open`
// (which opens the runner's text) and pairs every key with its columns in key order.
TKeyRows ReadInnoDbKeyRows(ISqlRunner& r, const std::function<void(ISqlRunner&)>& open);

// The keys of the rows under their referenced tables, each key once (by constraint and
// referencing table) with its pairs in row order.
std::unique_ptr<TCatalogMap<TFk>> KeyMapOfRows(const TKeyRows& rows);

// Adds the keys of `loaded` that `into` lacks. A key `into` already holds stays the same
// object (lists handed out stay valid). With `whole` (loaded holds every real key) each list
// takes the order of `loaded`, real keys first, and real keys it lacks are dropped; virtual
// keys keep their place after them.
void MergeKeys(TCatalogMap<TFk>& into, TCatalogMap<TFk>& loaded, bool whole);

// A virtual key that repeats a real key of the same list is left out: the relation shows once.
void DropVirtualDuplicates(TCatalogMap<TFk>& keys);
