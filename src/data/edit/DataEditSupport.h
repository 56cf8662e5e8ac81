// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces the data editing commands share: the refusal message, the row condition of the
// selection, the selected data rows and columns, the catalog column of a grid column, and
// running a checked change with its message to the user.
#include "data/edit/CheckedChange.h"

#include <QList>
#include <QString>
#include <QStringList>

class TColumn;
class TData;

enum class TRefusal { Update, Delete };

// Object word + " " + table name + " - update is not possible!" (or " - delete ...").
QString RefusalText(const TData& data, TRefusal kind);
// The condition of the selected rows; empty after the refusal box when there is none, or,
// for changes, when the object is a view.
QString RowConditionOrRefuse(TData& data, TRefusal kind);
// The selected grid rows a row condition stands for: visible, loaded rows (not "+" or "x").
QList<int> SelectedDataRows(const TData& data);
// The selected grid columns that are visible.
QList<int> SelectedColumns(const TData& data);
// The catalog column shown in grid column `col` (>= 1), or nullptr.
const TColumn* ColumnAt(TData& data, int col);
// The name of the column in grid column `col`: the catalog name, else the trimmed header.
QString ColumnNameAt(TData& data, int col);
// The names of grid columns (ColumnNameAt each).
QStringList ColumnNames(TData& data, const QList<int>& cols);
// A change by `statement` of the records `where` names, meant for `expected` of them.
TCheckedChange RowsChange(TData& data, const QString& statement, const QString& where, qint64 expected);
// Connects for a change (false when the connection is not there).
bool EditConnected(TData& data);
// Runs a checked change on the controller's runner; false (after telling the user why)
// when it did not happen. A failing statement throws ESqlError (already logged).
bool RunChange(TData& data, const TCheckedChange& change);
// The current row re-read from the database, its cell in the current column returned;
// `DefaultValue` when the row cannot be re-read.
QString TryGetValueFromDb(TData& data, const QString& DefaultValue);
