// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a fetched result's rows into a grid: "." in column 0, then the cells (nullV for a
// NULL, blobV for a binary large object).
#include <QtGlobal>

class TSqlResult;
class TStringGrid;

// Writes row `row` of `result` into grid row `gridRow`.
void WriteResultRow(const TSqlResult& result, qint64 row, TStringGrid& grid, int gridRow);

// Moves every row of `result` into grid rows 1 and on. The grid grows a slice of rows at a
// time and the result frees the rows each slice has copied, so the two never hold every row
// at once; the grid ends with one row per result row after row 0 and keeps its row 1 when
// the result has no rows.
void MoveResultRowsToGrid(TSqlResult& result, TStringGrid& grid);
