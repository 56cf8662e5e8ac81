// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/DataGridCommands.h"

#include "catalog/TTable.h"
#include "data/TData.h"
#include "data/edit/DataEditSupport.h"
#include "data/edit/DataEditUi.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
// Commands that only read a TData's string grid. They turn the selection into tab- and
// CR-separated text for the clipboard, and select all may first load every page through TData,
// asking only when the table's SelectedRows is above kAskAboveRows. The column finder maps a
// chosen entry back to a grid column. Selected cells are opened as web addresses one by one or
// handed to the address window. Column 0 and row 0 are left out by select all, the column search
// and the address collection.
constexpr qint64 kAskAboveRows = 5000;
}

QString DataGridSelected(const TData& data) {
  if (data.dataGrid == nullptr) return QString();
  const TStringGrid& grid = *data.dataGrid;
  const TGridRect s = grid.Selection();
  QStringList lines;
  // Rows and columns are clamped to the grid's counts, so a selection reaching past the grid gives
  // fewer lines. A 2x2 selection holding a, NULL / c, d gives "a\t\rc\td".
  for (int row = s.Top; row <= s.Bottom && row < grid.RowCount(); ++row) {
    QStringList cells;
    for (int col = s.Left; col <= s.Right && col < grid.ColCount(); ++col) {
      const QString cell = grid.Cell(col, row);
      // The NULL marker becomes an empty field, so NULL and empty text look the same once copied.
      cells << (cell == nullV ? QString() : cell);
    }
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\r'));
}

void DataGridCopy(const TData& data) { Platform().clipboard().setText(DataGridSelected(data)); }

void DataGridSeleactAll(TData& data) {
  if (data.dataGrid == nullptr) return;
  TStringGrid& grid = *data.dataGrid;
  data.AwaitRowCount();
  // Further pages are loaded only when the grid has fewer data rows than SelectedRows, after
  // AwaitRowCount. RowCount() - 1 leaves out the header row.
  if (data.table != nullptr && grid.RowCount() - 1 < data.table->SelectedRows) {
    // Only counts above 5000 are asked about; declining returns without changing the selection.
    if (data.table->SelectedRows > kAskAboveRows &&
        !DlgOtazka(QStringLiteral("There are ") + QString::number(data.table->SelectedRows) +
                   QLatin1String(" rows. Do you want to select them all?")))
      return;
    data.LoadAllPages();
  }
  const int lastCol = grid.ColCount() - 1;
  const int lastRow = grid.RowCount() - 1;
  // A grid with only its header row or header column has nothing to select.
  if (lastCol < 1 || lastRow < 1) return;
  // The current cell stays put when it is inside the data area, else moves to column or row 1. The
  // selection spans every data cell from (1,1) to the last.
  grid.SetCurrent(grid.Col() >= 1 ? grid.Col() : 1, grid.CurrentRow() >= 1 ? grid.CurrentRow() : 1,
                  TGridRect{1, 1, lastCol, lastRow});
}

QStringList GoToColumnEntries(TData& data) {
  QStringList entries;
  if (const TColumnList* columns = data.GetColumns())
    for (const auto& column : *columns) entries << column->nameWithDescription();
  return entries;
}

int GoToColumnIndex(TData& data, const QString& entry) {
  // Finder entries may carry a description after " (", so everything from the first " (" on is
  // cut: "id (key)" looks up "id". An empty result returns -1.
  const qsizetype cut = entry.indexOf(QLatin1String(" ("));
  const QString name = (cut >= 0 ? entry.left(cut) : entry).trimmed();
  if (data.dataGrid == nullptr || name.isEmpty()) return -1;
  // Grid columns start at 1, and the first column whose name matches wins.
  for (int col = 1; col < data.dataGrid->ColCount(); ++col)
    if (ColumnNameAt(data, col) == name) return col;
  return -1;
}

void GoToColumn(TData& data) {
  if (data.dataGrid == nullptr) return;
  const QString chosen = DataEditUi().chooseColumn(GoToColumnEntries(data));
  const int col = GoToColumnIndex(data, chosen);
  if (col < 1) return;
  // ShowCol is given col - 1, the index without the grid's column 0.
  if (!data.dataGrid->ColVisible(col)) data.ShowCol(col - 1);
  // With no current data row, row 1 is used, or 0 when the grid holds only its header row.
  const int row = data.dataGrid->CurrentRow() >= 1 ? data.dataGrid->CurrentRow() : std::min(1, data.dataGrid->RowCount() - 1);
  data.dataGrid->SetCurrent(col, row);
}

QStringList SelectedAddresses(const TData& data) {
  QStringList addresses;
  if (data.dataGrid == nullptr) return addresses;
  const TStringGrid& grid = *data.dataGrid;
  const TGridRect s = grid.Selection();
  // Column and row 0 are skipped even when selected, and cells are trimmed, so " x " opens as "x".
  for (int row = std::max(1, s.Top); row <= s.Bottom && row < grid.RowCount(); ++row)
    for (int col = std::max(1, s.Left); col <= s.Right && col < grid.ColCount(); ++col) {
      const QString cell = grid.Cell(col, row);
      if (cell != nullV && !cell.trimmed().isEmpty()) addresses << cell.trimmed();
    }
  return addresses;
}

void DataGridOpenWeb(TData& data) {
  const QStringList addresses = SelectedAddresses(data);
  if (addresses.isEmpty()) return;
  // Below minLinksForOpenUrlWindow addresses each opens directly through the desktop; at that
  // count or more, the list goes to the address window.
  if (addresses.size() < TData::minLinksForOpenUrlWindow) {
    for (const QString& address : addresses) Platform().desktop().openUrl(address);
    return;
  }
  DataEditUi().openAddresses(addresses);
}
