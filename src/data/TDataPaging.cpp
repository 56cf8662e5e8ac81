// SPDX-License-Identifier: GPL-3.0-or-later
// The data controller's paging, its re-reading of one row, and results without a table.
#include "data/TData.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/dialect/RowCondition.h"
#include "data/DataPaging.h"
#include "data/GridUpdateGuard.h"
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/ResultToGrid.h"

#include <climits>

namespace {
// A type word for a result field, so the catalog's classification treats it alike.
QString typeWord(TFieldType type) {
  switch (type) {
    case TFieldType::Integer:
    case TFieldType::LargeInt:
      return QStringLiteral("int");
    case TFieldType::Float:
      return QStringLiteral("float");
    case TFieldType::Date:
      return QStringLiteral("date");
    case TFieldType::DateTime:
      return QStringLiteral("datetime");
    default:
      return QStringLiteral("varchar");
  }
}
}  // namespace

// The statement text is taken from the runner before its result is moved out. The result is shown
// as complete, so the row label gives a final count rather than a fetching notice.
void TData::LoadResult(ISqlRunner& runner) {
  const QString statement = runner.Text();
  showResult(runner.TakeResult(), statement, false);
}

// Used for a first batch of a result that is still arriving: `more` is true, so the label reports
// rows as still being fetched until KeepFirstRows runs.
void TData::ShowFirstRows(TSqlResult rows, const QString& statement) { showResult(std::move(rows), statement, true); }

// Row 0 is the header, so a grid of 51 rows holds 50 data rows and the label becomes
// RowLabelText(50, 50, false). Nothing changes without a column list, without data rows, or when
// row 1 still carries the fakeRow marker that showResult puts in before the rows arrive.
void TData::KeepFirstRows() {
  const qint64 rows = dataGrid->RowCount() - 1;
  if (columnList == nullptr || rows < 1 || dataGrid->Cell(0, 1) == fakeRow) return;
  setRowsText(RowLabelText(rows, rows, false));
}

void TData::showResult(TSqlResult result, const QString& statement, bool more) {
  auto columns = std::make_unique<TColumnList>();
  for (const TSqlColumn& field : result.Columns()) {
    auto column = std::make_unique<TColumn>();
    column->name = field.name;
    column->dataType = typeWord(field.dataType);
    column->columnType = column->dataType;
    columns->push_back(std::move(column));
  }
  columnList = std::move(columns);
  const int count = static_cast<int>(columnList->size());
  const qint64 rows = result.RowCount();
  {
    TGridUpdateGuard update(*dataGrid);
    // Column 0 holds row markers, so three fields give four columns. The two rows are the header
    // and one placeholder row, which is cleared and marked fakeRow before MoveResultRowsToGrid
    // runs.
    dataGrid->SetSize(count + 1, 2);
    dataGrid->SetFixedRows(1);
    dataGrid->SetFixedCols(1);
    dataGrid->ClearRow(1);
    dataGrid->SetCell(0, 1, fakeRow);
    for (int c = 0; c < count; ++c) dataGrid->SetCell(c + 1, 0, columnList->at(static_cast<size_t>(c))->name);
    MoveResultRowsToGrid(result, *dataGrid);
    for (int c = 1; c <= count; ++c) dataGrid->SetColWidth(c, minWidth);
    dataGrid->SetColWidth(0, 10);
    PoleWidthSizes(*dataGrid);
  }
  actualQuery = statement;
  // The key and value kept for the previous statement are dropped, so nothing from it is tied to
  // the new result.
  actualQueryKey.clear();
  actualQueryValue.clear();
  // A statement that returns no fields leaves `count` at 0 and hides the grid.
  setGridVisible(count > 0);
  setRowsText(more ? RowsLoadedText(rows, TRowsStill::Fetching) : RowLabelText(rows, rows, true));
  UpdateStatus();
  emit loaded();
}

// False when there is no database or object name, when no unique condition can be built from the
// current row's cells, when the catalog is not connected, or when the SELECT returns nothing.
// Otherwise the fetched record overwrites the same grid row in place.
bool TData::RefreshRow() {
  if (DB == nullptr || objName_.isEmpty()) return false;
  const int row = dataGrid->CurrentRow();
  const QString where = SqlWhereOneRowUnique(*DB, objName_, *dataGrid, row);
  if (where.isEmpty() || !DB->CatalogConnected()) return false;
  ISqlRunner& r = Runner();
  r.SetText(QStringLiteral("SELECT * FROM ") + QuotedName() + QStringLiteral(" WHERE ") + where);
  r.Open();
  if (r.Eof()) return false;
  r.AssignToStringGrid(*dataGrid, row, DB->isMySql() && table != nullptr && table->isView());
  return true;
}

// --- Paging ---

bool TData::NeedsNextPage(int row) const {
  // A row needs the next page only when it is a data row inside the grid whose column-0 marker is
  // autoLoadRow. Results without a table never page.
  return table != nullptr && row >= 1 && row < dataGrid->RowCount() && dataGrid->Cell(0, row) == autoLoadRow;
}

void TData::LoadNextPage(int row) {
  if (!NeedsNextPage(row) || DB == nullptr) return;
  ISqlRunner& r = Runner();
  TGridUpdateGuard update(*dataGrid);
  // Until the count comes, a page's worth more rows (a short page trims them).
  const qint64 rowsNeeded = RowCountPending() ? INT_MAX : table->SelectedRows + 1;
  const int target = static_cast<int>(qMin<qint64>(static_cast<qint64>(dataGrid->RowCount()) + pageRows - 1, rowsNeeded));
  dataGrid->SetRowCount(target);
  // Every row above `row` is a loaded record, so the offset is row - 1. For row 101 the query
  // skips 100 records.
  r.SetText(DataPageSql(*DB, actualQuery, objName_, pageRows, row - 1));
  r.Open();
  const bool ansi = DB->isMySql() && table->isView();
  int written = 0;
  for (r.First(); !r.Eof(); r.Next()) {
    // The grid grows one row at a time if the page returns more records than `target` left room
    // for.
    if (row + written >= dataGrid->RowCount()) dataGrid->SetRowCount(row + written + 1);
    r.AssignToStringGrid(*dataGrid, row + written, ansi);
    ++written;
  }
  // After a short page the unused rows are cut off, but the grid keeps at least the header and one
  // row.
  if (row + written < dataGrid->RowCount()) dataGrid->SetRowCount(qMax(row + written, 2));
  // Only a full page passes true, since only then can more records follow.
  addAutoLoadRow(written == pageRows);
  emit loaded();
}

void TData::LoadAllPages() {
  if (table == nullptr || DB == nullptr) return;
  const int row = dataGrid->RowCount() - 1;
  // The last grid row must carry the auto-load marker; otherwise everything is already loaded.
  // AwaitRowCount comes next because `rest` is computed from SelectedRows.
  if (!NeedsNextPage(row)) return;
  AwaitRowCount();
  ISqlRunner& r = Runner();
  TGridUpdateGuard update(*dataGrid);
  // Example: SelectedRows 1000 and the auto-load row at 101 give rest = 1000 - 100 = 900 records,
  // fetched from offset 100. The limit is capped at INT_MAX.
  const qint64 rest = table->SelectedRows - (row - 1);
  r.SetText(DataPageSql(*DB, actualQuery, objName_, static_cast<int>(qMin<qint64>(rest, INT_MAX)), row - 1));
  r.Open();
  // The first fetched record overwrites the auto-load row, which is why the grid is sized row +
  // RecordCount and not one more.
  dataGrid->SetRowCount(static_cast<int>(row + r.RecordCount()));
  const bool ansi = DB->isMySql() && table->isView();
  int written = 0;
  for (r.First(); !r.Eof(); r.Next()) {
    r.AssignToStringGrid(*dataGrid, row + written, ansi);
    ++written;
  }
  // When nothing comes back, the auto-load row is dropped; the grid keeps at least two rows.
  if (written == 0) dataGrid->SetRowCount(qMax(row, 2));
  addAutoLoadRow(written > 0 && written == rest);
  emit loaded();
}

