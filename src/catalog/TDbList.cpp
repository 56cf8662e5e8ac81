// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TDbList.h"

#include "foundation/config/TMConf.h"

#include <algorithm>

// The registry owns every TDb it holds; callers get raw pointers that stay valid until Remove or
// Clear.
TDbList listDb;

TDb* TDbList::Find(const QString& id) const {
  // An empty id never matches, even if a stored record has an empty id.
  if (id.isEmpty()) return nullptr;
  for (const auto& db : records_) {
    if (db->id == id) return db.get();
  }
  return nullptr;
}

TDb* TDbList::FindByNameOrId(const QString& nameOrId) const {
  // A name match in row order wins before any id is compared. An id equal to another record's name
  // finds that record instead.
  for (const auto& db : records_) {
    if (db->name == nameOrId) return db.get();
  }
  return Find(nameOrId);
}

TDb* TDbList::ByRow(int row) const {
  if (row < 1 || row > Count()) return nullptr;
  // A valid row also refreshes the record's row field, so it matches its place after earlier
  // removals.
  TDb* db = records_[static_cast<size_t>(row - 1)].get();
  db->row = row;
  return db;
}

TDb* TDbList::Add(std::unique_ptr<TDb> db) {
  if (db->id.isEmpty() || Contains(db->id)) {
    // Ids are generated again until none is registered, so a duplicate from the store never
    // replaces a record.
    do {
      db->GenerateUniqueId();
    } while (Contains(db->id));
  }
  db->row = Count() + 1;
  records_.push_back(std::move(db));
  return records_.back().get();
}

void TDbList::Remove(const QString& id) {
  std::erase_if(records_, [&](const auto& db) { return db->id == id; });
  // The remaining records are renumbered 1 … Count, so ByRow and row stay in step.
  for (int i = 0; i < Count(); ++i) records_[static_cast<size_t>(i)]->row = i + 1;
}

void TDbList::LoadFromConf(TMConf& store) {
  Clear();
  // A damaged count never makes the program build millions of empty records.
  constexpr qint64 kMaxRows = 10000;
  const qint64 count = std::min(store.GetInteger(QStringLiteral("db"), QStringLiteral("count"), 0), kMaxRows);
  // The stored count is one more than the number of records, the way SaveToConf writes it. For
  // example, count 4 loads rows 1, 2 and 3, and a count of 0 or 1 loads none.
  for (qint64 n = 1; n < count; ++n) {
    auto db = std::make_unique<TDb>();
    db->loadFromConf(store, static_cast<int>(n));
    if (db->id.isEmpty()) {
      db->driverId = QStringLiteral("MySQL");
      db->active = 1;
    }
    Add(std::move(db));
  }
}

void TDbList::SaveToConf(TMConf& store) {
  const bool wasEnabled = store.enabled;
  // Saving is switched off during the writes. The earlier enabled flag is put back before the
  // single Save at the end.
  store.SaveOff();
  store.SetInteger(QStringLiteral("db"), QStringLiteral("count"), Count() + 1);
  for (int i = 0; i < Count(); ++i) {
    // ByRow refreshes each record's row before it is written.
    TDb* db = ByRow(i + 1);
    db->saveToConf(store);
  }
  store.enabled = wasEnabled;
  store.Save();
}
