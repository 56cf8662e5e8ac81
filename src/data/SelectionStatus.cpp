// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SelectionStatus.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/text/Numbers.h"

namespace {
// Rounds to three decimals, half to even, for example 1.23456 becomes 1.235.
double round3(double value) { return RoundHalfEven(value * 1000.0) / 1000.0; }
}  // namespace

QString SelectionStatusText(const TStringGrid& grid, const TColumnList* columns) {
  const TGridRect s = grid.Selection();
  qint64 count = 0;
  double sum = 0;
  // Row 0 and column 0 are skipped even when the selection covers them.
  for (int row = qMax(s.Top, 1); row <= s.Bottom; ++row) {
    for (int col = qMax(s.Left, 1); col <= s.Right; ++col) {
      const QString text = grid.Cell(col, row);
      // Empty cells and cells holding the NULL marker are neither counted nor summed.
      if (text.isEmpty() || text == nullV) continue;
      ++count;
      sum += VllExt(text);
    }
  }
  // Totals are shown only for more than one counted cell. For cells 1, 2 and 4: average 2.333,
  // count 3, sum 7.
  if (count > 1) {
    const double average = sum / static_cast<double>(count);
    return QStringLiteral("Averrage: ") + StgExt(round3(average)) + QStringLiteral("   Count: ") + QString::number(count) +
           QStringLiteral("   Sum: ") + StgExt(round3(sum)) + QStringLiteral("  ");
  }
  // Grid column 1 is columns[0], because column 0 of the grid has no column entry.
  const int index = grid.Col() - 1;
  // With no column list, or a current column outside it, the status is empty.
  if (columns == nullptr || index < 0 || index >= static_cast<int>(columns->size())) return QString();
  const TColumn& column = *columns->at(static_cast<size_t>(index));
  QString text = QStringLiteral("Column ") + column.name;
  if (!column.Description.isEmpty()) text += QStringLiteral(" (") + column.Description + QLatin1Char(')');
  return text + QStringLiteral(" - ") + column.columnType;
}
