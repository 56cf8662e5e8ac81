// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number series with which the fill command writes a column.
#include <QList>
#include <QString>
#include <QtGlobal>

// How the number changes from one row to the next: kept, increased or decreased by the step.
enum class TFillStep { Keep, Plus, Minus };

// The step kind of its caption: "=", "+" or "-" (anything else: "+").
TFillStep FillStepOf(const QString& caption);
// The series' first value from the first selected cell: the cell read as an integer, 0
// becoming 1.
qint64 FillFirstValue(const QString& cellText);
// The next number of the series.
qint64 FillNext(qint64 value, TFillStep kind, qint64 step);
// The first `count` numbers of the series.
QList<qint64> FillSeries(qint64 first, TFillStep kind, qint64 step, int count);
// The rows the fill dialog previews: min(|last - first|, 15).
int FillPreviewRows(int firstRow, int lastRow);
