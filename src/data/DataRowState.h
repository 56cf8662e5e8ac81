// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the data commands may work on the grid's current row, and whether the grid has a
// selection of more than one cell. The context menu and the editing commands both ask.
class TData;

// True when the controller shows a table (an object with a name), the current row is a data
// row (>= 1) whose marker is not the placeholder "+", and a selection of several cells is
// either allowed (`SelectIsAvailable`) or absent.
bool IsEditableRow(const TData& data, bool SelectIsAvailable = false);
// True when the selection spans more than one column or more than one row.
bool existsSelect(const TData& data);
