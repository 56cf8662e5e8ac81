// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/FkPairGrid.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"

namespace {
// Short names for the grid's two data columns: the table's column and the referenced column.
constexpr int C = kPairColumnCol;
constexpr int R = kPairRefCol;
} // namespace

void ResetPairGrid(TStringGrid& grid, const QString& table, const QString& refTable) {
  // Three columns (row marker, column, referenced column) and two rows (header, one data row); the
  // marker column and the header row are fixed.
  grid.SetSize(3, 2);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetCell(C, 0, table);
  grid.SetCell(R, 0, refTable);
  grid.SetCell(C, 1, QString());
  grid.SetCell(R, 1, QString());
}

void SetPairGridRefTable(TStringGrid& grid, const QString& refTable) {
  grid.SetCell(R, 0, refTable);
  // Every data row's referenced column is emptied, since a column of the old reference table does
  // not fit the new one; the table's columns stay.
  for (int r = 1; r < grid.RowCount(); ++r) grid.SetCell(R, r, QString());
}

void ChoosePairCell(TStringGrid& grid, int col, int row, const QString& choice) {
  // The header row, rows outside the grid and the marker column are ignored.
  if (row < 1 || row >= grid.RowCount() || (col != C && col != R)) return;
  grid.SetCell(col, row, choice);
  const int last = grid.RowCount() - 1;
  // A new empty row is added only when the last row becomes complete, so the grid keeps one row to
  // fill at its end: with rows 0 and 1, filling both cells of row 1 adds row 2.
  if (row == last && !grid.Cell(C, last).isEmpty() && !grid.Cell(R, last).isEmpty()) {
    grid.SetRowCount(last + 2);
    grid.SetCell(C, last + 1, QString());
    grid.SetCell(R, last + 1, QString());
  }
}

void DropTrailingEmptyPairs(TStringGrid& grid) {
  int rows = grid.RowCount();
  while (rows > 2 && grid.Cell(C, rows - 1).isEmpty() && grid.Cell(R, rows - 1).isEmpty()) --rows;
  grid.SetRowCount(rows);
}

void FillAutoCreatePairs(TStringGrid& grid, TDb& db, const QString& refTable) {
  // Only the header is kept; the data rows are rebuilt from refTable's primary-key columns.
  grid.SetRowCount(1);
  if (const TColumnList* columns = db.GetColumns(refTable)) {
    for (const auto& column : *columns) {
      if (!column->isPrimary()) continue;
      const int row = grid.RowCount();
      grid.SetRowCount(row + 1);
      grid.SetCell(C, row, db.GenerateNiceFkColumn(refTable, column->name));
      grid.SetCell(R, row, column->name);
    }
  }
  // When no key column is found, or refTable is unknown, one empty data row is left, as after
  // ResetPairGrid.
  if (grid.RowCount() < 2) {
    grid.SetRowCount(2);
    grid.SetCell(C, 1, QString());
    grid.SetCell(R, 1, QString());
  }
}

TPairRows PairsOf(const TStringGrid& grid) {
  TPairRows rows;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const QString column = grid.Cell(C, r);
    const QString refColumn = grid.Cell(R, r);
    // A fully empty row is skipped. The first half-filled row ends the scan and its grid row
    // number goes into the problem; the pairs found before it stay in the result.
    if (column.isEmpty() && refColumn.isEmpty()) continue;
    if (column.isEmpty() || refColumn.isEmpty()) {
      rows.problem = QStringLiteral("Row ") + QString::number(r) + QStringLiteral(" needs a column and a referenced column.");
      return rows;
    }
    rows.pairs << TColumnPair{column, refColumn};
  }
  if (rows.pairs.isEmpty()) rows.problem = QStringLiteral("Please choose a column and the column it references.");
  return rows;
}
