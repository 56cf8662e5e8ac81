// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data-view tests on a real database: a 5000-row table "big" (id 1..5000 as key, a text
// column, a number column), an empty table, a view over "big", and one controller bound to
// a grid. The same cases run on SQLite and MariaDB.
#include "catalog/dialect/LiveDialectTest.h"

#include "catalog/TDb.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"

#include <memory>

class TDataViewLiveTest : public TLiveDialectTest {
protected:
  // Creates the tables on the record's database (SQLite or MySQL dialect).
  static void CreateSampleTables(TDb& db);
  // A controller on `grid` showing `table` of `db`, loaded with no filter.
  std::unique_ptr<TData> Open(TDb& db, const QString& table);
  // Every case that both engines share.
  void RunSharedCases(TDb& db);
  // `data` shows the table keys_t of `total` rows whose k holds, at ids 2, 3 and 4, "\' OR 1=1 -- ",
  // "it's" (in any letter case) and "back\slash": the quick search finds each alone.
  void ExpectQuickSearchFindsStoredInjections(TDb& db, TData& data, int total);

  TStringGrid grid;
};
