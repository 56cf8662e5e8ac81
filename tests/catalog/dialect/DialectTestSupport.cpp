// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialectTestSupport.h"

#include "catalog/dialect/DataSort.h"

// The record gets empty catalog containers, so AddTable, AddIndex and AddFk fill them rather than
// the catalog being read from a database.
void TDialectTest::SetUp() {
  TRecordedCatalogTest::SetUp();
  SetDataSort(TDataSort::PrimaryKeyDescending);
  db.tables = std::make_unique<TTableList>();
  db.Columns = std::make_unique<TCatalogMap<TColumn>>();
  db.indexes = std::make_unique<TCatalogMap<TIndex>>();
  db.fks = std::make_unique<TCatalogMap<TFk>>();
}

// Resetting the sort here keeps a test that changes it from affecting the next one.
void TDialectTest::TearDown() { SetDataSort(TDataSort::PrimaryKeyDescending); }

TTable& TDialectTest::AddTable(const char* name, std::initializer_list<TColumnSpec> columns) {
  const QString table = QString::fromUtf8(name);
  db.tables->push_back(std::make_unique<TTable>(1, QString(), 0, 0, QString(), table));
  // The column list is keyed by table name and appended to in the order the specs are given.
  auto& list = db.Columns->Ensure(table);
  for (const TColumnSpec& spec : columns) {
    auto column = std::make_unique<TColumn>();
    column->table = table;
    column->name = QString::fromUtf8(spec.name);
    column->columnType = QString::fromUtf8(spec.type);
    // The data type is the text before the first parenthesis: `varchar(10)` gives `varchar`, and
    // `int` stays `int`.
    column->dataType = column->columnType.section(QLatin1Char('('), 0, 0);
    column->columnKey = spec.primary ? QStringLiteral("PRI") : QString();
    column->isNullable = spec.nullable;
    column->extra = QString::fromUtf8(spec.extra);
    column->defaultValue = QString::fromUtf8(spec.defaultValue);
    list.push_back(std::move(column));
  }
  // Every added table gets index and key lists, even empty ones, so lookups for it find a list.
  db.indexes->Ensure(table);
  db.fks->Ensure(table);
  // The table is owned through a unique_ptr in the list, so the returned reference points at the
  // object just added.
  return *db.tables->back();
}

TIndex& TDialectTest::AddIndex(const char* table, const char* name, const char* columns, bool unique, bool primary) {
  auto index = std::make_unique<TIndex>();
  index->table = QString::fromUtf8(table);
  index->name = QString::fromUtf8(name);
  index->columns = QString::fromUtf8(columns);
  index->is_unique = unique;
  index->is_primaryKey = primary;
  // Indexes are filed under the table that holds them.
  auto& list = db.indexes->Ensure(index->table);
  list.push_back(std::move(index));
  return *list.back();
}

TFk& TDialectTest::AddFk(const char* table, const char* constraint, const char* referenced,
                         std::initializer_list<std::pair<const char*, const char*>> pairs, const char* onDelete, const char* onUpdate) {
  auto fk = std::make_unique<TFk>();
  fk->table = QString::fromUtf8(table);
  fk->constraint = QString::fromUtf8(constraint);
  fk->referencedTable = QString::fromUtf8(referenced);
  fk->onDelete = QString::fromUtf8(onDelete);
  fk->onUpdate = QString::fromUtf8(onUpdate);
  for (const auto& [column, referencedColumn] : pairs) fk->AddRef(QString::fromUtf8(column), QString::fromUtf8(referencedColumn));
  // Keys are filed under the referenced table, not the table that holds them. That is why the MS
  // SQL tests look up the orders key through `customers`.
  auto& list = db.fks->Ensure(fk->referencedTable);
  list.push_back(std::move(fk));
  return *list.back();
}

TColumn& TDialectTest::Column(const char* table, const char* name) {
  // The column must have been added beforehand, because the lookup result is dereferenced without
  // a check.
  return *db.GetColumnByName(QString::fromUtf8(table), QString::fromUtf8(name));
}

void FillGrid(TStringGrid& grid, const QStringList& header, const QList<QStringList>& rows) {
  // There is one extra column and one extra row for the marker column and the header. Two names
  // and three rows give a 3 by 4 grid.
  grid.SetSize(static_cast<int>(header.size()) + 1, static_cast<int>(rows.size()) + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  // Header names are padded with two spaces before and six after.
  for (int c = 0; c < header.size(); ++c) grid.SetCell(c + 1, 0, QStringLiteral("  ") + header.at(c) + QStringLiteral("      "));
  for (int r = 0; r < rows.size(); ++r) {
    // Column 0 of each data row holds the `.` marker.
    grid.SetCell(0, r + 1, QStringLiteral("."));
    for (int c = 0; c < rows.at(r).size(); ++c) grid.SetCell(c + 1, r + 1, rows.at(r).at(c));
  }
}
