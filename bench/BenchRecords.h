// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Header-only pieces both benchmark programs use: a SQLite connection record and a script
// query run bare.
#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"

#include <memory>

// A connection record of a SQLite file, named `name`, not yet connected.
inline std::unique_ptr<TDb> SqliteBenchRecord(const QString& name, const QString& file) {
  auto db = std::make_unique<TDb>();
  db->name = name;
  db->driverId = QStringLiteral("SQLite");
  db->database = file;
  // A file database's record needs these filled, whatever they hold.
  db->hostIp = QStringLiteral("bench:1433");
  db->user = QStringLiteral("bench");
  db->password = QStringLiteral("x");
  db->GenerateUniqueId();
  return db;
}

// Runs a query and reads its first column as text, row by row: the characters read.
inline qsizetype ReadFirstColumn(ISqlRunner& runner, const QString& query) {
  runner.SetText(query);
  runner.Open();
  qsizetype chars = 0;
  for (runner.First(); !runner.Eof(); runner.Next()) chars += runner.Fields(0).AsString().size();
  return chars;
}
