// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/FillSeries.h"

#include "foundation/text/Numbers.h"

#include <algorithm>
#include <cstdlib>

TFillStep FillStepOf(const QString& caption) {
  if (caption == QLatin1String("=")) return TFillStep::Keep;
  if (caption == QLatin1String("-")) return TFillStep::Minus;
  return TFillStep::Plus;
}

// A cell that reads as 0 starts the series at 1.
qint64 FillFirstValue(const QString& cellText) {
  const qint64 value = Vll(cellText);
  return value == 0 ? 1 : value;
}

qint64 FillNext(qint64 value, TFillStep kind, qint64 step) {
  switch (kind) {
  case TFillStep::Plus: return value + step;
  case TFillStep::Minus: return value - step;
  // Keep leaves the switch and returns the value unchanged.
  case TFillStep::Keep: break;
  }
  return value;
}

// For example, first 5, Plus, step 2 and count 3 give 5, 7, 9. A count of 0 or less gives an empty
// list.
QList<qint64> FillSeries(qint64 first, TFillStep kind, qint64 step, int count) {
  QList<qint64> series;
  qint64 value = first;
  for (int i = 0; i < count; ++i) {
    series << value;
    value = FillNext(value, kind, step);
  }
  return series;
}

// The order of the two rows does not matter: rows 3 and 10 give 7, and rows 2 and 40 give 15.
int FillPreviewRows(int firstRow, int lastRow) { return std::min(std::abs(lastRow - firstRow), 15); }
