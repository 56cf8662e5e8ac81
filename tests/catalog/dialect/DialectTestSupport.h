// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection record whose catalog is filled by the test (tables, columns, indexes, keys),
// so the dialect texts are built without asking any database; and data grids.
#include "../CatalogTestSupport.h"

#include "foundation/grid/TStringGrid.h"
#include "support/TestEngine.h"

#include <initializer_list>

struct TColumnSpec {
  const char* name;
  const char* type;
  bool primary = false;
  bool nullable = true;
  const char* extra = "";
  const char* defaultValue = "";
};

class TDialectTest : public TRecordedCatalogTest {
protected:
  void SetUp() override;
  void TearDown() override;
  void Engine(const char* driverId, const char* engine) { SetUpRecord(QString::fromUtf8(driverId), TestEngine(engine)); }
  // Adds a table with its columns to the record's catalog (and empty index and key lists).
  TTable& AddTable(const char* name, std::initializer_list<TColumnSpec> columns);
  TIndex& AddIndex(const char* table, const char* name, const char* columns, bool unique, bool primary);
  // Adds a real key `table`(columns) → `referenced`(referencedColumns), one pair per column.
  TFk& AddFk(const char* table, const char* constraint, const char* referenced, std::initializer_list<std::pair<const char*, const char*>> pairs,
             const char* onDelete, const char* onUpdate);
  TColumn& Column(const char* table, const char* name);
};

// A data grid: header row with the names (padded as the data view pads them), a marker
// column, and the rows' cells.
void FillGrid(TStringGrid& grid, const QStringList& header, const QList<QStringList>& rows);
