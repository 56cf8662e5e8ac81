// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changing values of a data grid: the value editor, the boolean and foreign-key choices,
// set NULL, and the one-step undo of the last changed value.
#include <QString>

class TColumn;
class TData;

// Enter / F2 / double click: edits the current cell (on the placeholder row, inserts).
void DataGridChangeValue(TData& data);
// Stores `NewValue` (or NULL for the NULL marker) into the current cell's column of the
// record `ExistingWhere` names (empty: the current row). True when the database changed
// exactly that record; the cell then shows the value as the database renders it and the
// undo is offered. A failing statement throws ESqlError (logged, shown).
bool DataGridChangeValueTo(TData& data, const QString& NewValue, const QString& ExistingWhere = QString());
// F8: NULL into every selected cell, after the statement was confirmed.
void DataGridChangeToNull(TData& data);
// The drop-down of the display values of a foreign-key column.
void DataGridChangeForeignKey(TData& data, const TColumn& column);

// --- Undo ---
// Remembers the old value of a changed cell and shows the undo button.
void HistoryAdd(TData& data, const QString& column, const QString& oldValue, const QString& where, int colNum, int rowNum);
// Ends the undo (the button hides).
void HistoryDisable(TData& data);
// Writes the remembered old value back into the record it was taken from; the button
// hides in any case.
void btnHistoryBackClick(TData& data);
// The undo button's hint: "UNDO: " + column + " = '" + old value + "' WHERE " + condition.
QString UndoHint(const TData& data);
