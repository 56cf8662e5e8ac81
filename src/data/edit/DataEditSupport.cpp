// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/DataEditSupport.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/dialect/RowCondition.h"
#include "data/TData.h"
#include "data/edit/EditSql.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

#include <algorithm>

QString RefusalText(const TData& data, TRefusal kind) {
  return data.GetTableObj(true) + QLatin1Char(' ') + data.TableName() +
         (kind == TRefusal::Update ? QLatin1String(" - update is not possible!") : QLatin1String(" - delete is not possible!"));
}

QString RowConditionOrRefuse(TData& data, TRefusal kind) {
  QString where;
  // Updates to a view are refused without trying. Deletes from a view still try for a condition,
  // as does any change when a database and grid exist.
  if (data.DB != nullptr && data.dataGrid != nullptr && !(kind == TRefusal::Update && data.table != nullptr && data.table->isView()))
    where = SqlWhereRowsUnique(*data.DB, data.TableName(), *data.dataGrid);
  // Every empty result shows the refusal, including when no unique condition can be built from the
  // selected rows.
  if (where.isEmpty()) DlgChyba(RefusalText(data, kind));
  return where;
}

QList<int> SelectedDataRows(const TData& data) {
  QList<int> rows;
  if (data.dataGrid == nullptr) return rows;
  const TStringGrid& grid = *data.dataGrid;
  const TGridRect s = grid.Selection();
  // The loop starts at row 1, so a selection that includes the header skips it, and it stops at
  // the grid's end. Example: selection 0..5 on a 4-row grid gives 1..3. Hidden, fakeRow and
  // autoLoadRow rows are left out.
  for (int row = std::max(1, s.Top); row <= s.Bottom && row < grid.RowCount(); ++row) {
    const QString marker = grid.Cell(0, row);
    if (grid.RowVisible(row) && marker != TData::fakeRow && marker != TData::autoLoadRow) rows << row;
  }
  return rows;
}

QList<int> SelectedColumns(const TData& data) {
  QList<int> cols;
  if (data.dataGrid == nullptr) return cols;
  const TStringGrid& grid = *data.dataGrid;
  const TGridRect s = grid.Selection();
  // Column 0 holds the row markers and is never returned.
  for (int col = std::max(1, s.Left); col <= s.Right && col < grid.ColCount(); ++col)
    if (grid.ColVisible(col)) cols << col;
  return cols;
}

const TColumn* ColumnAt(TData& data, int col) {
  const TColumnList* columns = data.GetColumns();
  // Grid column 1 is catalog column 0 because the marker column comes first.
  if (columns == nullptr || col < 1 || col > static_cast<int>(columns->size())) return nullptr;
  return (*columns)[static_cast<size_t>(col - 1)].get();
}

QString ColumnNameAt(TData& data, int col) {
  if (const TColumn* column = ColumnAt(data, col)) return column->name;
  // Without a catalog column the trimmed header is used, and empty text when there is no grid.
  return data.dataGrid != nullptr ? data.dataGrid->Cell(col, 0).trimmed() : QString();
}

QStringList ColumnNames(TData& data, const QList<int>& cols) {
  QStringList names;
  for (const int col : cols) names << ColumnNameAt(data, col);
  return names;
}

TCheckedChange RowsChange(TData& data, const QString& statement, const QString& where, qint64 expected) {
  TCheckedChange change;
  change.statement = statement;
  // The count statement uses the same table and condition; RunCheckedChange runs it first on
  // MySQL. The params are left empty.
  change.countStatement = SqlCountRows(*data.DB, data.TableName(), where);
  change.expectedRows = expected;
  return change;
}

bool EditConnected(TData& data) { return data.DB != nullptr && data.DB->CatalogConnected(); }

// An ESqlError from RunCheckedChange passes straight through.
bool RunChange(TData& data, const TCheckedChange& change) {
  const TChangeOutcome outcome = RunCheckedChange(data.Runner(), change);
  if (outcome.Done()) return true;
  DlgChyba(outcome.Message());
  return false;
}

QString TryGetValueFromDb(TData& data, const QString& DefaultValue) {
  try {
    // RefreshRow writes the fresh record into the current row, and the cell at the current column
    // is read back from it. A false result or ESqlError leaves DefaultValue.
    if (data.RefreshRow()) return data.dataGrid->Cell(data.dataGrid->Col(), data.dataGrid->CurrentRow());
  } catch (const ESqlError&) {
    // The row cannot be re-read: the value as written stands.
  }
  return DefaultValue;
}

