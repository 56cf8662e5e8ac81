// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value typed into a query tab's parameter list. Besides a plain value, the first value
// typed into an empty row may be one quoted text of assignments, as the activity log writes
// a statement's parameters:  'id=[5] name=[Smith]'  fills every row named :id and :name.
#include "query/QueryParams.h"

#include <QString>
#include <QVector>

// One name=[value] assignment (the name without its colon).
struct TParamAssignment {
  QString name;
  QString value;
};

// The assignments of an inner text: framed as "] " + inner + " ", split at "] ", each part
// split at its first "=[" into name and value; parts without "=[" are skipped.
QVector<TParamAssignment> ParseParamAssignments(const QString& inner);

// Applies the value typed into row `row` (whose value was `oldValue`) to the rows and
// returns the rows whose value was set, in the order they were set. When the row had no
// value and `newValue` is quoted with "'" at both ends, the quotes are removed; an inner
// text holding "=[" is read as assignments (this row is emptied first, then every row whose
// key equals ":" + name, letter case ignored, gets its value); any other inner text is the
// row's value. Every other edit sets the row's value as typed.
// Each returned row is also remembered with TParameter::changeParameter.
TParamRows ApplyParamValueEdit(TParamRows& rows, int row, const QString& oldValue, const QString& newValue);
