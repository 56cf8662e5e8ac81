// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SpeedTestGrid.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/text/Numbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {
const QString kMs = QStringLiteral(" ms");

// Reads the run's average from row ROW_AVG only when the text ends in " ms" and the rest parses as
// a finite number, e.g. "12.5 ms" gives 12.5; an empty cell (a run that did not end) or any other
// text gives nullopt.
std::optional<double> AverageOf(const TStringGrid& grid, int col) {
  QString text = grid.Cell(col, ROW_AVG);
  if (!text.endsWith(kMs)) return std::nullopt;
  text.chop(kMs.size());
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}
} // namespace

void SpeedTestGridInit(TStringGrid& grid, int iterations) {
  grid.SetSize(2, kSpeedTestRows);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.Clear();
  grid.SetColWidth(0, kSpeedTestLabelWidth);
  // Each block label is computed in 64 bits so iterations × row cannot overflow int, and the
  // division truncates: 1000 iterations label row 3 "300x", 15 iterations label row 1 "1x".
  for (int row = 1; row <= kSpeedTestBlocks; ++row)
    grid.SetCell(0, row, QString::number(static_cast<qint64>(iterations) * row / kSpeedTestBlocks) + QLatin1Char('x'));
  grid.SetCell(0, ROW_SUM, QStringLiteral("sum: "));
  grid.SetCell(0, ROW_AVG, QStringLiteral("1 query (avg): "));
  grid.SetCell(0, ROW_MAX, QStringLiteral("MAX"));
  grid.SetCell(0, ROW_MIN, QStringLiteral("MIN"));
}

int SpeedTestNewColumn(TStringGrid& grid, bool firstRun, const QString& sql) {
  // The first run reuses column 1, which SpeedTestGridInit already created; a later run appends at
  // index ColCount, e.g. with 3 columns it gets column 3 and the count becomes 4.
  const int col = firstRun ? 1 : grid.ColCount();
  if (!firstRun) grid.SetColCount(col + 1);
  grid.SetColWidth(col, kSpeedTestColWidth);
  // The reused column 1 may still hold an earlier run's times and marks, so every row below the
  // header is emptied.
  for (int row = 1; row < grid.RowCount(); ++row) grid.SetCell(col, row, QString());
  grid.SetCell(col, 0, sql);
  return col;
}

// QString::number uses its default format with six significant digits, e.g. 2.5 gives "2.5 ms",
// which AverageOf parses back.
QString SpeedTestAverageText(double averageMs) { return QString::number(averageMs) + kMs; }

void SpeedTestMarks(TStringGrid& grid) {
  std::vector<std::pair<int, double>> averages;
  // Old marks are cleared in every column first, so a column whose average is gone loses a stale
  // MAX or MIN.
  for (int col = 1; col < grid.ColCount(); ++col) {
    grid.SetCell(col, ROW_MAX, QString());
    grid.SetCell(col, ROW_MIN, QString());
    if (const std::optional<double> average = AverageOf(grid, col)) averages.emplace_back(col, *average);
  }
  if (averages.empty()) return;
  const auto [low, high] = std::minmax_element(averages.begin(), averages.end(),
                                               [](const auto& a, const auto& b) { return a.second < b.second; });
  const double smallest = low->second;
  const double largest = high->second;
  for (const auto& [col, average] : averages) {
    // Marks compare by value rather than by the found iterators, so every tied column is marked; a
    // single averaged column reads both MAX and MIN.
    if (average == largest) grid.SetCell(col, ROW_MAX, QStringLiteral("MAX"));
    if (average == smallest) {
      grid.SetCell(col, ROW_MIN, QStringLiteral("MIN"));
    } else if (smallest > 0) {
      // Example: a smallest of 2 ms and an average of 3 ms give (3 − 2) ÷ 2 × 100 = 50, shown as
      // "MIN + 50%".
      const qint64 percent = RoundHalfEvenToInt((average - smallest) / smallest * 100.0);
      grid.SetCell(col, ROW_MIN, QStringLiteral("MIN + ") + QString::number(percent) + QLatin1Char('%'));
    } else {
      grid.SetCell(col, ROW_MIN, QStringLiteral("MIN + ") + SpeedTestAverageText(average - smallest));
    }
  }
}

bool SpeedTestDeleteColumn(TStringGrid& grid, int col) {
  // This refuses when only the label column and one result column remain, or when col is the label
  // column 0 or past the last column.
  if (grid.ColCount() <= 2 || col < 1 || col >= grid.ColCount()) return false;
  grid.DeleteCol(col);
  // The removed column may have held the MAX or MIN, so the remaining columns are marked again.
  SpeedTestMarks(grid);
  return true;
}

QString SpeedTestCsv(const TStringGrid& grid) {
  QString csv;
  for (int row = 0; row < grid.RowCount(); ++row) {
    QStringList cells;
    // Each cell is wrapped in double quotes with inner quotes doubled, e.g. a"b becomes "a""b".
    for (int col = 0; col < grid.ColCount(); ++col)
      cells.append(QLatin1Char('"') + grid.Cell(col, row).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    // Cells are joined by ";", and every row, the last one included, ends with CR LF.
    csv += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
  }
  return csv;
}
