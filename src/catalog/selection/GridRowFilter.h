// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search filters of the object grids (tables, routines): rows are never removed; a row
// that does not pass gets height -1, a passing one the grid's default height.
#include <QList>
#include <QString>
#include <functional>

class TStringGrid;

// Shows the data rows (below the fixed rows) for which `passes(row)` holds and hides the
// others; returns the number of rows shown.
int FilterGridRowsBy(TStringGrid& grid, const std::function<bool(int row)>& passes);

// FilterGridRowsBy on the text of each row's cell in `nameCol`.
int FilterGridRows(TStringGrid& grid, int nameCol, const std::function<bool(const QString& name)>& matches);

// Shows the data rows where the upper-cased text of any of `cols` contains the upper-cased
// `text` (every row when it is empty), hides the others and makes the first shown row
// current; returns the number of rows shown.
int FilterRowsByText(TStringGrid& grid, const QList<int>& cols, const QString& text);

// Makes the first shown data row current (in column `col`); its row, or -1 when none shows.
int SelectFirstShownRow(TStringGrid& grid, int col);
