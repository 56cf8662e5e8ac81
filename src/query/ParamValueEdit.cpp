// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/ParamValueEdit.h"

#include "query/TParameter.h"

// Adding "] " in front and a blank at the end lets every entry split the same way: "a=[1] b=[x]"
// becomes "", "a=[1", "b=[x", "". Parts without "=[" are skipped, and "a=[1" gives name a and
// value 1.
QVector<TParamAssignment> ParseParamAssignments(const QString& inner) {
  QVector<TParamAssignment> assignments;
  const QStringList parts = (QLatin1String("] ") + inner + QLatin1Char(' ')).split(QLatin1String("] "));
  for (const QString& part : parts) {
    const qsizetype at = part.indexOf(QLatin1String("=["));
    if (at < 0) continue;
    assignments.push_back({part.left(at), part.mid(at + 2)});
  }
  return assignments;
}

namespace {
bool IsQuoted(const QString& value) {
  return value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''));
}

void SetRow(TParamRows& rows, int row, const QString& value, TParamRows& changed) {
  rows[row].value = value;
  changed.push_back(rows[row]);
}
} // namespace

// An out-of-range row changes nothing. A value is split into assignments only when the old value
// was empty and the new one is quoted; 'x' is stored as x. 'a=[1] b=[2]' empties this row and sets
// the rows keyed :A and :B (any case) to 1 and 2.
TParamRows ApplyParamValueEdit(TParamRows& rows, int row, const QString& oldValue, const QString& newValue) {
  TParamRows changed;
  if (row < 0 || row >= rows.size()) return changed;
  if (!oldValue.isEmpty() || !IsQuoted(newValue)) {
    SetRow(rows, row, newValue, changed);
  } else {
    const QString inner = newValue.mid(1, newValue.size() - 2);
    if (!inner.contains(QLatin1String("=["))) {
      SetRow(rows, row, inner, changed);
    } else {
      SetRow(rows, row, QString(), changed);
      for (const TParamAssignment& a : ParseParamAssignments(inner)) {
        const QString key = QLatin1Char(':') + a.name.toUpper();
        for (int r = 0; r < rows.size(); ++r)
          if (rows[r].key.toUpper() == key) SetRow(rows, r, a.value, changed);
      }
    }
  }
  // Every entry of `changed`, in order and once for each change (a row may appear twice), goes on
  // to TParameter::changeParameter.
  for (const TParamRow& p : changed) TParameter::changeParameter(p.key, p.value);
  return changed;
}
