// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/ResultToGrid.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/sql/TSqlResult.h"

void WriteResultRow(const TSqlResult& result, qint64 row, TStringGrid& grid, int gridRow) {
  // Column 0 of every written row gets "." and result column c is written to grid column c + 1.
  grid.SetCellUtf8(0, gridRow, ".");
  const int cols = result.ColumnCount();
  for (int c = 0; c < cols; ++c) {
    // NULL is tested before Blob, so a cell that carries both flags shows the NULL marker.
    const std::uint32_t flags = result.CellFlags(row, c);
    if (flags & TSqlResult::Null)
      grid.SetCellUtf8(c + 1, gridRow, nullVUtf8);
    else if (flags & TSqlResult::Blob)
      grid.SetCellUtf8(c + 1, gridRow, blobVUtf8);
    else
      grid.SetCellUtf8(c + 1, gridRow, result.CellUtf8(row, c));
  }
}

void MoveResultRowsToGrid(TSqlResult& result, TStringGrid& grid) {
  constexpr qint64 kSlice = 4096;
  const qint64 rows = result.RowCount();
  // Result row r goes to grid row r + 1 and grid row 0 is never written here, hence the + 1 in the
  // reservation and in every row count.
  grid.ReserveRows(static_cast<int>(rows) + 1);
  for (qint64 first = 0; first < rows; first += kSlice) {
    const qint64 end = qMin(rows, first + kSlice);
    // The row count grows one slice at a time: for 10000 rows the slices end at 4096, 8192 and
    // 10000, giving 4097, 8193 and 10001 grid rows.
    grid.SetRowCount(static_cast<int>(end) + 1);
    for (qint64 row = first; row < end; ++row) WriteResultRow(result, row, grid, static_cast<int>(row) + 1);
    // Every row before `end` has been copied by now, so the result can drop those rows before the
    // next slice is read.
    result.ReleaseRowsBefore(end);
  }
}
