// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands that add, remove or write whole rows of a data grid: delete one or the selected
// rows, insert a record, paste, and fill a column with a number series.
class TData;

// Ctrl+Del on one row: the DELETE is confirmed, checked to remove exactly that record, and
// the row leaves the grid.
void DataGridDelete(TData& data);
// Ctrl+Del on a selection: every selected row.
void DataGridDeleteRows(TData& data);
// Removes one grid row after its record was deleted (the last one stays as a "+" row);
// the undo ends, since rows moved. The caller counts the rows (TData::ChangeRowCount).
void deleteRow(TData& data, int row);
// Ctrl+Ins (LikeRow -1) or Ctrl+Shift+Ins (LikeRow = the model row): the record editor,
// then the INSERT. True when the statement ran.
bool DataGridInsert(TData& data, int LikeRow);
// Ctrl+V: tab-separated text becomes INSERTs; other text the new value of the selected cells.
void DataGridPaste(TData& data);
// F4: a number series into the selected cells of one column.
void DataGridFillValues(TData& data);
