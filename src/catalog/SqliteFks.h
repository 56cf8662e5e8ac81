// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a SQLite database's own foreign keys into the catalog.
#include "catalog/TCatalogMap.h"
#include "catalog/TFk.h"

#include <QHash>
#include <QString>
#include <memory>

class ISqlRunner;

// Every table's keys from one statement (SqliteFksSql), filed under the referenced table.
// SQLite keeps no constraint names: a key is called "FK_" + table + "_" + its place among
// the table's keys in declaration order (from 1). `tableNames` maps lower-case names to the
// database's own spelling, so a key declared with another letter case is filed under the
// table it means. A key that names no parent columns while the parent has no primary key
// (which SQLite itself cannot follow) is left out.
std::unique_ptr<TCatalogMap<TFk>> ReadSqliteFks(ISqlRunner& r, const QHash<QString, QString>& tableNames);
