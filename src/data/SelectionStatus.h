// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status-line text of a data grid's selection.
#include "catalog/TColumn.h"

#include <QString>

class TStringGrid;

// When more than one selected cell is neither empty nor NULL: "Averrage: " + average +
// "   Count: " + count + "   Sum: " + sum + "  " (sum of all selected cells read as numbers,
// both rounded to 3 decimals). Otherwise "Column " + name (+ " (" + description + ")") +
// " - " + column type of the current column (grid column i shows columns[i - 1]); empty
// when there is no such column.
QString SelectionStatusText(const TStringGrid& grid, const TColumnList* columns);
