// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiVariables.h"

#include "foundation/grid/TStringGrid.h"

namespace {
// Names are in column 0 and values in column 1; row 0 is the header.
constexpr int kNameCol = 0;
constexpr int kValueCol = 1;

int RowOf(const TStringGrid& grid, const QString& name) {
  // The search starts below the header row, and names must match exactly, letter case included.
  for (int row = 1; row < grid.RowCount(); ++row)
    if (grid.Cell(kNameCol, row) == name) return row;
  return -1;
}
}  // namespace

void VariablesClear(TStringGrid& grid) {
  // Two columns and a single header row remain, so every variable is dropped.
  grid.SetSize(2, 1);
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.SetCell(kNameCol, 0, QStringLiteral("Variable"));
  grid.SetCell(kValueCol, 0, QStringLiteral("Value"));
}

void VariablesAdd(TStringGrid& grid, const QString& name, const QString& value) {
  // A name already present keeps its row and only its value is overwritten, so names stay unique.
  int row = RowOf(grid, name);
  if (row < 0) {
    row = grid.RowCount();
    grid.SetRowCount(row + 1);
    grid.SetCell(kNameCol, row, name);
  }
  grid.SetCell(kValueCol, row, value);
}

QList<QPair<QString, QString>> VariablesList(const TStringGrid& grid) {
  QList<QPair<QString, QString>> list;
  // The pairs follow the grid's row order, header excluded.
  for (int row = 1; row < grid.RowCount(); ++row) list.append({grid.Cell(kNameCol, row), grid.Cell(kValueCol, row)});
  return list;
}

// The value of the first row below the header.
QString FirstVariableValue(const TStringGrid& grid) { return grid.Cell(kValueCol, 1); }

QString SelectedRecordsSuffix(const TStringGrid& grid) {
  const int row = RowOf(grid, QStringLiteral("@SelectedTableRecords"));
  if (row < 0) return QString();
  // The records are the CRs plus one: "a" CR LF "b" CR LF "c" gives 3, and an empty value still
  // counts as 1 record.
  const auto records = grid.Cell(kValueCol, row).count(QLatin1Char('\r')) + 1;
  return QStringLiteral(" (%1 records)").arg(records);
}
