// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataRowState.h"

#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"

bool existsSelect(const TData& data) {
  if (data.dataGrid == nullptr) return false;
  const TGridRect s = data.dataGrid->Selection();
  // A one-cell selection has equal edges, and no grid counts as no selection.
  return s.Left != s.Right || s.Top != s.Bottom;
}

bool IsEditableRow(const TData& data, bool SelectIsAvailable) {
  if (data.table == nullptr || data.TableName().isEmpty() || data.dataGrid == nullptr) return false;
  const TStringGrid& grid = *data.dataGrid;
  const int row = grid.CurrentRow();
  // Row 0 is the header row, so only rows from 1 up to RowCount()-1 qualify.
  if (row < 1 || row >= grid.RowCount()) return false;
  if (!SelectIsAvailable && existsSelect(data)) return false;
  // Column 0 holds the row marker; the placeholder row cannot be edited.
  return grid.Cell(0, row) != TData::fakeRow;
}
