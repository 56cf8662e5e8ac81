// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of registered connections: id → TDb, owning the records, kept in the order
// of their rows in the connection list.
#include "catalog/TDb.h"

#include <QString>
#include <memory>
#include <vector>

class TMConf;

class TDbList {
public:
  TDbList() = default;
  TDbList(const TDbList&) = delete;
  TDbList& operator=(const TDbList&) = delete;

  int Count() const { return static_cast<int>(records_.size()); }
  bool Contains(const QString& id) const { return Find(id) != nullptr; }
  // The record with that id; nullptr when there is none.
  TDb* Find(const QString& id) const;
  // The record whose display name is exactly `name`, else the record with that id.
  TDb* FindByNameOrId(const QString& nameOrId) const;
  // The record at that row of the connection list (1-based); its `row` is set to it.
  TDb* ByRow(int row) const;
  // Every record, in row order.
  const std::vector<std::unique_ptr<TDb>>& Records() const { return records_; }

  // Adds a record at the end and gives it the next row; a record without an id, or with
  // an id that is already registered, gets a new id. Returns the added record.
  TDb* Add(std::unique_ptr<TDb> db);
  // Removes a record; the rows of the records after it move up.
  void Remove(const QString& id);
  void Clear() { records_.clear(); }

  // Replaces the list with the connections of the store ("db"/"count", then rows
  // 1 … count-1 of "DB_CELL"). A record loaded without an id gets a new id, driver id
  // "MySQL" and active 1.
  void LoadFromConf(TMConf& store);
  // Writes every record and "db"/"count" in one batch, then saves the store once.
  void SaveToConf(TMConf& store);

private:
  std::vector<std::unique_ptr<TDb>> records_;
};

// The program's registry of connections.
extern TDbList listDb;
