// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/KeyRows.h"

#include "catalog/CatalogRows.h"
#include "catalog/KeyCatalogSql.h"

#include "foundation/sql/ISqlRunner.h"

#include <QHash>
#include <algorithm>

namespace {
// The last key of the list with that constraint name and referencing table, or nullptr.
TFk* FindKey(const TFkList& list, const QString& constraint, const QString& table, bool fake) {
  // The whole list is scanned so that the last match is returned. `fake` must match too, so a
  // virtual key and a real key with the same name and table are kept apart.
  TFk* found = nullptr;
  for (const auto& fk : list)
    if (fk->fake == fake && fk->constraint == constraint && fk->table == table) found = fk.get();
  return found;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The same referencing table and the same column pairs in the same order.
bool SamePairs(const TFk& a, const TFk& b) {
  // Only the referencing table and the pairs, position by position, are compared: (a→x, b→y) and
  // (b→y, a→x) differ. Both keys come from the same list.
  if (!SameName(a.table, b.table) || a.RefCount() != b.RefCount()) return false;
  for (int i = 0; i < a.RefCount(); ++i)
    if (!SameName(a.Ref(i).column, b.Ref(i).column) || !SameName(a.Ref(i).referencedColumn, b.Ref(i).referencedColumn))
      return false;
  return true;
}

// This holds one dictionary key while its column pairs are still to be read; `id` links it to the
// pairs from the second statement.
struct TDictionaryKey {
  QString id;
  TKeyRow row;  // without the columns
};
} // namespace

// The fields are found by column name, so the order of columns in the statement does not matter.
// Rows are appended after those already in `rows`, one per column pair.
void AppendKeyRows(ISqlRunner& r, TKeyRows& rows) {
  const TCatalogField table(r, QStringLiteral("TABLE_NAME")), column(r, QStringLiteral("COLUMN_NAME")),
      constraint(r, QStringLiteral("CONSTRAINT_NAME")), referencedTable(r, QStringLiteral("REFERENCED_TABLE_NAME")),
      referencedColumn(r, QStringLiteral("REFERENCED_COLUMN_NAME")), updateRule(r, QStringLiteral("UPDATE_RULE")),
      deleteRule(r, QStringLiteral("DELETE_RULE"));
  rows.reserve(rows.size() + static_cast<size_t>(r.RecordCount()));
  for (r.First(); !r.Eof(); r.Next())
    rows.push_back({table.Text(), column.Text(), constraint.Text(), referencedTable.Text(), referencedColumn.Text(),
                    updateRule.Text(), deleteRule.Text()});
}

// A server version string containing "MariaDB", in any case, selects the dictionary views.
bool HasInnoDbKeyViews(const QString& serverVersion) {
  return serverVersion.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
}

// `open` runs the text just set on the runner. All key rows of the first statement are copied into
// `keys` before the runner is given the second text. The block ends the first statement's fields
// before that second text is set.
TKeyRows ReadInnoDbKeyRows(ISqlRunner& r, const std::function<void(ISqlRunner&)>& open) {
  r.SetText(InnoDbFksSql());
  open(r);
  std::vector<TDictionaryKey> keys;
  keys.reserve(static_cast<size_t>(r.RecordCount()));
  {
    const TCatalogField id(r, QStringLiteral("CONSTRAINT_ID")), table(r, QStringLiteral("TABLE_NAME")),
        constraint(r, QStringLiteral("CONSTRAINT_NAME")), referencedTable(r, QStringLiteral("REFERENCED_TABLE_NAME")),
        updateRule(r, QStringLiteral("UPDATE_RULE")), deleteRule(r, QStringLiteral("DELETE_RULE"));
    for (r.First(); !r.Eof(); r.Next()) {
      TDictionaryKey key;
      key.id = id.Text();
      key.row.table = table.Text();
      key.row.constraint = constraint.Text();
      key.row.referencedTable = referencedTable.Text();
      key.row.updateRule = updateRule.Text();
      key.row.deleteRule = deleteRule.Text();
      keys.push_back(std::move(key));
    }
  }
  r.SetText(InnoDbFkColumnsSql());
  open(r);
  // The pairs come ordered by key and position.
  QHash<QString, std::vector<std::pair<QString, QString>>> pairs;
  pairs.reserve(static_cast<qsizetype>(keys.size()));
  // The pair count is read before iterating and is used below to reserve one output row per pair.
  const qint64 pairCount = r.RecordCount();
  const TCatalogField id(r, QStringLiteral("CONSTRAINT_ID")), column(r, QStringLiteral("COLUMN_NAME")),
      referenced(r, QStringLiteral("REFERENCED_COLUMN_NAME"));
  for (r.First(); !r.Eof(); r.Next()) pairs[id.Text()].emplace_back(column.Text(), referenced.Text());
  // The runner is closed once both results have been read into memory.
  r.Close();
  TKeyRows rows;
  rows.reserve(static_cast<size_t>(pairCount));
  // The output follows the order of `keys`, with each key's pairs in POS order. A key with no
  // column rows produces nothing. A key with two pairs gives two rows sharing its table,
  // constraint and rules.
  for (const TDictionaryKey& key : keys) {
    const auto keyPairs = pairs.constFind(key.id);
    if (keyPairs == pairs.constEnd()) continue;
    for (const auto& [column, referenced] : keyPairs.value()) {
      TKeyRow row = key.row;
      row.column = column;
      row.referencedColumn = referenced;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Keys are grouped by referenced table. Rows with the same constraint and table join one TFk,
// which takes its pairs in row order and its rules from its first row.
std::unique_ptr<TCatalogMap<TFk>> KeyMapOfRows(const TKeyRows& rows) {
  auto loaded = std::make_unique<TCatalogMap<TFk>>();
  for (const TKeyRow& row : rows) {
    TFkList& list = loaded->Ensure(row.referencedTable);
    TFk* fk = FindKey(list, row.constraint, row.table, false);
    if (fk == nullptr) {
      auto created = std::make_unique<TFk>();
      created->table = row.table;
      created->referencedTable = row.referencedTable;
      created->constraint = row.constraint;
      created->onUpdate = row.updateRule;
      created->onDelete = row.deleteRule;
      fk = created.get();
      list.push_back(std::move(created));
    }
    fk->AddRef(row.column, row.referencedColumn);
  }
  return loaded;
}

// On a partial load, only keys not already present by constraint and table are added, and existing
// ones are left as they are. On a whole load, each list is rebuilt in the loaded order: a matching
// real key already held is reused, any other held real key is dropped, and held virtual keys are
// appended at the end. Keys moved out of `loaded` leave empty pointers behind.
void MergeKeys(TCatalogMap<TFk>& into, TCatalogMap<TFk>& loaded, bool whole) {
  for (auto& [name, incoming] : loaded.Lists()) {
    TFkList& list = into.Ensure(name);
    if (!whole) {
      for (auto& fk : incoming)
        if (FindKey(list, fk->constraint, fk->table, false) == nullptr) list.push_back(std::move(fk));
      continue;
    }
    TFkList merged;
    for (auto& fk : incoming) {
      // The `k &&` test skips slots already moved into `merged`. A second incoming key with the
      // same constraint and table therefore takes its own object.
      auto held = std::find_if(list.begin(), list.end(), [&fk](const std::unique_ptr<TFk>& k) {
        return k && !k->fake && k->constraint == fk->constraint && k->table == fk->table;
      });
      merged.push_back(held != list.end() ? std::move(*held) : std::move(fk));
    }
    for (auto& fk : list)
      if (fk && fk->fake) merged.push_back(std::move(fk));
    list = std::move(merged);
  }
  if (!whole) return;
  // Real keys of lists the whole load does not have are gone from the database.
  for (auto& [name, list] : into.Lists())
    if (!loaded.Contains(name)) std::erase_if(list, [](const std::unique_ptr<TFk>& fk) { return !fk->fake; });
}

// Within each list, virtual keys whose table and pairs match a real key (names compared ignoring
// case) are collected first and only then erased, so the scan never runs over a list that is
// changing.
void DropVirtualDuplicates(TCatalogMap<TFk>& keys) {
  for (auto& [name, list] : keys.Lists()) {
    std::vector<const TFk*> repeated;
    for (const auto& candidate : list) {
      if (!candidate->fake) continue;
      for (const auto& real : list)
        if (!real->fake && SamePairs(*real, *candidate)) {
          repeated.push_back(candidate.get());
          break;
        }
    }
    std::erase_if(list, [&repeated](const std::unique_ptr<TFk>& fk) {
      return std::find(repeated.begin(), repeated.end(), fk.get()) != repeated.end();
    });
  }
}
