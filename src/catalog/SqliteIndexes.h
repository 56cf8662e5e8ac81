// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a SQLite table's indexes into the catalog.
#include "catalog/TIndex.h"

#include <QString>

class ISqlRunner;

// Appends the indexes of `table` other than its primary key to `into`, unique ones first:
// named columns by name, expression columns as their text from the CREATE INDEX statement,
// a partial index typed "partial index", the others "index". Runs one statement on `r`.
void ReadSqliteIndexes(ISqlRunner& r, const QString& table, const QString& tableLiteral, TIndexList& into);
