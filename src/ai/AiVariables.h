// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assistant's context variables, kept in a two-column grid: a header row ("Variable",
// "Value"), then one row per variable. Names compare exactly; adding a name that exists
// replaces its value in place, a new name is appended.
#include <QList>
#include <QPair>
#include <QString>

class TStringGrid;

// Leaves only the header row, with its two captions.
void VariablesClear(TStringGrid& grid);
void VariablesAdd(TStringGrid& grid, const QString& name, const QString& value);
// The variables in order (name, value).
QList<QPair<QString, QString>> VariablesList(const TStringGrid& grid);
// The value of the first variable row; empty when there is none.
QString FirstVariableValue(const TStringGrid& grid);
// " (N records)" when the grid holds "@SelectedTableRecords" (N = its CR characters + 1),
// else empty.
QString SelectedRecordsSuffix(const TStringGrid& grid);
