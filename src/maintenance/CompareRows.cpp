// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/CompareRows.h"

#include "foundation/grid/GridSort.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/text/Numbers.h"

namespace {
// Pixel width of the size and "Data" columns, and of the "Structure" column when the structure is
// compared.
constexpr int kSideWidth = 100;
const QString kByteUnit = QStringLiteral("B");

// Returns the index the new last row gets, which is the row count before growing, so the caller
// can fill that row at once.
int AppendRow(TStringGrid& grid) {
  const int row = grid.RowCount();
  grid.SetRowCount(row + 1);
  return row;
}

// No length (structure not compared) gives an empty cell. Both structure cells then stay empty and
// equal, so no "difference" is marked.
QString LengthText(std::optional<qsizetype> length) { return length ? QString::number(*length) : QString(); }
} // namespace

void StartCompareGrid(TStringGrid& grid, const QString& name1, const QString& name2, bool structure) {
  grid.BeginUpdate();
  // The grid keeps no fixed row while it holds only the header; the first data row added turns one
  // on.
  grid.SetFixedRows(0);
  grid.SetSize(kCmpColumns, 1);
  // Starts from a single header row; the rows of an earlier comparison are gone.
  grid.Clear();
  grid.SetRowCells(0, {QString(), name1, name2, QStringLiteral("Data"), QStringLiteral("Structure 1"),
                       QStringLiteral("Structure 2"), QStringLiteral("Structure")});
  for (int col = kCmpSize1Col; col <= kCmpDataCol; ++col) grid.SetColWidth(col, kSideWidth);
  // A width of -1 hides the column. The script lengths are kept here only to be compared, never
  // shown.
  grid.SetColWidth(kCmpStructure1Col, -1);
  grid.SetColWidth(kCmpStructure2Col, -1);
  grid.SetColWidth(kCmpStructureCol, structure ? kSideWidth : -1);
  grid.EndUpdate();
}

void AddFirstSideTable(TStringGrid& grid, const QString& name, qint64 size, std::optional<qsizetype> scriptLength) {
  const int row = AppendRow(grid);
  grid.SetCell(kCmpNameCol, row, name);
  grid.SetCell(kCmpSize1Col, row, QString::number(size));
  grid.SetCell(kCmpSize2Col, row, kCmpNotFound);
  grid.SetCell(kCmpStructure1Col, row, LengthText(scriptLength));
  if (grid.FixedRows() == 0) grid.SetFixedRows(1);
}

QHash<QString, int> CompareRowsByName(const TStringGrid& grid) {
  QHash<QString, int> rows;
  // Starting at row 1 skips the header. If a name occurs twice, the later row wins, because insert
  // replaces the earlier entry.
  for (int row = 1; row < grid.RowCount(); ++row) rows.insert(grid.Cell(kCmpNameCol, row), row);
  return rows;
}

void AddSecondSideTable(TStringGrid& grid, const QHash<QString, int>& rows, const QString& name, qint64 size,
                        std::optional<qsizetype> scriptLength) {
  // -1 means the first database has no table of this name.
  int row = rows.value(name, -1);
  if (row < 0) {
    row = AppendRow(grid);
    grid.SetCell(kCmpNameCol, row, name);
    grid.SetCell(kCmpSize1Col, row, kCmpNotFound);
    grid.SetCell(kCmpSize2Col, row, QString::number(size));
    if (grid.FixedRows() == 0) grid.SetFixedRows(1);
    return;
  }
  grid.SetCell(kCmpSize2Col, row, QString::number(size));
  // The difference is computed from the cell texts. For example, 1000 and 1500 give "+" and the
  // size text of 500.
  grid.SetCell(kCmpDataCol, row, SizeDifferenceText(grid.Cell(kCmpSize1Col, row), grid.Cell(kCmpSize2Col, row)));
  grid.SetCell(kCmpStructure2Col, row, LengthText(scriptLength));
  // A row added for a second-side-only table never gets here, so its structure cells stay empty.
  const bool differs = grid.Cell(kCmpStructure1Col, row) != grid.Cell(kCmpStructure2Col, row);
  grid.SetCell(kCmpStructureCol, row, differs ? kCmpDifference : QString());
}

QString SizeDifferenceText(const QString& size1, const QString& size2) {
  bool ok1 = false;
  bool ok2 = false;
  const qint64 first = size1.toLongLong(&ok1);
  const qint64 second = size2.toLongLong(&ok2);
  if (!ok1 || !ok2) return QStringLiteral("error");
  // For example, a first size of 2048 and a second of 1024 give -1024, shown as "-" with the size
  // text of 1024.
  const qint64 difference = second - first;
  if (difference == 0) return QString();
  return (difference > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
         StgVelkostSuboru(kByteUnit, difference > 0 ? difference : -difference);
}

QString SizeCellText(const QString& cell) {
  bool ok = false;
  const qint64 size = cell.toLongLong(&ok);
  // A "not found" cell is not a number and is shown as it is.
  return ok ? StgVelkostSuboru(kByteUnit, size) : cell;
}

void SortCompareGrid(TStringGrid& grid, int col) {
  // Does nothing for a column outside the grid or a grid with no data rows.
  if (col < 0 || col >= grid.ColCount() || grid.RowCount() < 2) return;
  if (col == kCmpNameCol) UsporiadajPole(grid, col, TypText);
  else UsporiadajPole(grid, col, TypCislo, -1, kCmpNameCol);
}
