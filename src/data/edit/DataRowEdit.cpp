// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/DataRowEdit.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "catalog/dialect/RowCondition.h"
#include "data/DataRowState.h"
#include "data/TData.h"
#include "data/edit/DataEditSupport.h"
#include "data/edit/DataEditUi.h"
#include "data/edit/DataValueEdit.h"
#include "data/edit/EditSql.h"
#include "data/edit/FillSeries.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/text/Numbers.h"
#include "platform/Platform.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace {
// Row-level edits of a TData grid: deletes, inserts through the record editor, clipboard paste and
// number-series fill. Each change is built as SQL by EditSql, wrapped by RowsChange with its
// condition and the number of rows it is expected to touch, then run through RunChange or the
// runner. The grid is changed only after a run succeeds, so a declined or failed statement leaves
// those rows as they were. Removing rows ends the one-step undo of DataValueEdit, because rows
// move. kChoicesGridLimit bounds the grid size for which the record editor gets value choices.
constexpr int kChoicesGridLimit = 500;

// Returns false when the user declines the shown DELETE, EditConnected fails or RunChange rejects
// the run. Callers remove grid rows only on true.
bool DeleteChecked(TData& data, const QString& where, const QString& message, qint64 expected) {
  const TCheckedChange change = RowsChange(data, SqlDeleteRows(*data.DB, data.TableName(), where), where, expected);
  if (!DataEditUi().confirmStatement(message, change.statement)) return false;
  return EditConnected(data) && RunChange(data, change);
}

// The distinct non-empty, non-NULL values of a grid column (only for small grids).
QStringList GridChoices(const TStringGrid& grid, int col) {
  QStringList values;
  // Grids of 500 rows or more, column 0 and columns out of range give no choices.
  if (grid.RowCount() >= kChoicesGridLimit || col < 1 || col >= grid.ColCount()) return values;
  QSet<QString> seen;
  for (int row = 1; row < grid.RowCount(); ++row) {
    const QString marker = grid.Cell(0, row);
    // Placeholder and auto-load rows hold no record, so their cells are not offered.
    if (marker == TData::fakeRow || marker == TData::autoLoadRow) continue;
    const QString value = grid.Cell(col, row);
    // First-seen order is kept and the set only drops repeats, so "b", "a", "b" gives "b", "a".
    if (value.isEmpty() || value == nullV || seen.contains(value)) continue;
    seen.insert(value);
    values << value;
  }
  return values;
}

// Runs an INSERT or a script without the statement dialog; the run's error was shown.
bool ExecSilently(TData& data, const QString& statement, qint64* lastId) {
  if (!EditConnected(data)) return false;
  ISqlRunner& runner = data.Runner();
  runner.SetText(statement);
  try {
    runner.Execute();
    // LastInsertId is read only after Execute succeeded, and only when the caller passed a target.
    if (lastId != nullptr) *lastId = runner.LastInsertId();
  } catch (const ESqlError&) {
    return false;  // logged and shown by the runner
  }
  return true;
}

// The grid column of a one-column primary key (0 when there is none).
int KeyColumn(TData& data) { return data.GetPkIndex(); }
} // namespace

void deleteRow(TData& data, int row) {
  TStringGrid& grid = *data.dataGrid;
  // Checked before the removal: a grid of header plus one data row loses its last record here.
  const bool lastDataRow = grid.RowCount() <= 2;
  PoleOdstranRiadok(grid, row, true);
  // The emptied grid gets a blank row marked fakeRow, which DataGridChangeValue turns into an
  // insert.
  if (lastDataRow && grid.RowCount() >= 2) {
    grid.ClearRow(1);
    grid.SetCell(0, 1, TData::fakeRow);
  }
  // Rows below the removed one moved up, so a remembered undo row number could point at another
  // record.
  HistoryDisable(data);
}

void DataGridDelete(TData& data) {
  if (!IsEditableRow(data)) return;
  const QString where = RowConditionOrRefuse(data, TRefusal::Delete);
  if (where.isEmpty()) return;
  // Taken before DeleteChecked, so the removed grid row is the one the condition was built from.
  const int row = data.dataGrid->CurrentRow();
  if (!DeleteChecked(data, where, QStringLiteral("Delete record"), 1)) return;
  deleteRow(data, row);
  data.ChangeRowCount(-1);
  data.UpdateStatus();
}

void DataGridDeleteRows(TData& data) {
  if (!existsSelect(data) || !IsEditableRow(data, true)) return;
  // An empty condition means RowConditionOrRefuse refused; the DELETE is then expected to hit
  // rows.size() records.
  const QString where = RowConditionOrRefuse(data, TRefusal::Delete);
  if (where.isEmpty()) return;
  QList<int> rows = SelectedDataRows(data);
  if (rows.isEmpty()) return;
  if (!DeleteChecked(data, where, QStringLiteral("Delete ") + QString::number(rows.size()) + QLatin1String(" records"),
                     rows.size()))
    return;
  // Removing from the bottom up keeps the indexes of rows not yet removed valid; removing 3 before
  // 5 would move 5 to 4.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  for (const int row : rows) deleteRow(data, row);
  // After the descending sort, rows.last() is the smallest removed row. With header plus 6 rows,
  // removing 2 and 5 leaves RowCount 5, so current = min(2, 4) = 2.
  const int current = std::min(rows.last(), data.dataGrid->RowCount() - 1);
  data.dataGrid->SetCurrent(std::max(1, data.dataGrid->Col()), std::max(1, current));
  data.ChangeRowCount(-rows.size());
  data.UpdateStatus();
}

bool DataGridInsert(TData& data, int LikeRow) {
  if (data.dataGrid == nullptr || data.DB == nullptr || data.table == nullptr) return false;
  const TColumnList* columns = data.GetColumns();
  if (columns == nullptr) return false;
  TStringGrid& grid = *data.dataGrid;
  QList<TInsertRow> rows;
  // Grid column = model column + 1, since column 0 holds the row marker.
  int col = 0;
  for (const auto& column : *columns) {
    ++col;
    TInsertRow row;
    row.name = column->name;
    // Copying a row includes every column with that row's text, the NULL marker too. Otherwise
    // keyValues fill matching columns, and the rest start left out, nullable ones with the NULL
    // marker.
    if (LikeRow > 0 && LikeRow < grid.RowCount()) {
      row.value = grid.Cell(col, LikeRow);
      row.included = true;
    } else if (data.keyValues && data.keyValues->contains(column->name)) {
      row.value = data.keyValues->value(column->name);
      row.included = true;
    } else {
      row.value = column->isNullable ? nullV : QString();
      row.included = false;
    }
    row.choices = GridChoices(grid, col);
    rows << row;
  }
  // editRecord may change the values and included flags in rows; on false nothing is inserted.
  if (!DataEditUi().editRecord(data.TableName(), rows)) return false;
  QList<TInsertField> fields;
  for (const TInsertRow& row : rows) fields << TInsertField{row.name, row.value, row.included};
  const QString statement = SqlInsertRecord(*data.DB, data.TableName(), fields);
  // Empty when no field is included, so nothing runs.
  if (statement.isEmpty()) return false;
  qint64 lastId = 0;
  if (!ExecSilently(data, statement, &lastId)) return false;

  const int keyCol = KeyColumn(data);
  // The returned key belongs to this row only when the database made it: the key column
  // was left out of the INSERT.
  bool generated = false;
  // keyCol is a grid column, so its entry in rows is keyCol - 1. With the key in grid column 1
  // left out and LastInsertId 42, the new row shows 42 there.
  if (keyCol > 0 && keyCol - 1 < rows.size()) generated = !rows[keyCol - 1].included && lastId > 0;
  const int last = grid.RowCount() - 1;
  // When the last row carries the "." marker, the record is appended as a new "." row, with
  // left-out columns blank, instead of reloading the grid.
  if (last >= 1 && grid.Cell(0, last) == QLatin1String(".")) {
    const int row = grid.RowCount();
    grid.SetRowCount(row + 1);
    grid.ClearRow(row);
    grid.SetCell(0, row, QStringLiteral("."));
    for (int i = 0; i < rows.size() && i + 1 < grid.ColCount(); ++i)
      grid.SetCell(i + 1, row, rows[i].included ? rows[i].value : QString());
    if (generated) grid.SetCell(keyCol, row, QString::number(lastId));
    grid.SetCurrent(std::max(1, grid.Col()), row);
    try {
      // Runs with the appended row current, as set just above.
      data.RefreshRow();
    } catch (const ESqlError&) {
      // The row stays as typed.
    }
    data.ChangeRowCount(1);
  } else {
    // Otherwise the whole grid reloads. The new record is then searched by its generated key,
    // compared as text; without one, the cursor stays where Refresh left it.
    data.Refresh();
    if (generated) {
      for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.Cell(keyCol, row) == QString::number(lastId)) {
          grid.SetCurrent(keyCol, row);
          break;
        }
    }
  }
  return true;
}

void DataGridPaste(TData& data) {
  const QString text = Platform().clipboard().text();
  // A tab inside the trimmed text marks rows of fields, each line one INSERT confirmed as one
  // script. Tabs only at the ends do not count, so "x\t" takes the update path.
  if (text.trimmed().contains(QLatin1Char('\t')) && data.table != nullptr && data.DB != nullptr) {
    const QString script = CreateInsertToTableFromClipboard(*data.DB, data.TableName(), text);
    if (script.isEmpty() || !DataEditUi().confirmStatement(QStringLiteral("Insert records"), script)) return;
    if (!EditConnected(data)) return;
    ISqlRunner& runner = data.Runner();
    runner.SetText(script);
    try {
      runner.OpenOrExecuteRows();
    } catch (const ESqlError&) {
      return;  // logged by the runner; what ran before the failing line is in the table
    }
    // The grid reloads only when the whole script ran; after a failure it is not reloaded.
    data.Refresh();
    return;
  }
  if (!IsEditableRow(data, true)) return;
  const QString where = RowConditionOrRefuse(data, TRefusal::Update);
  if (where.isEmpty()) return;
  TStringGrid& grid = *data.dataGrid;
  // With a selection, one UPDATE writes the text into every selected cell. The grid cells get the
  // raw text, not re-read; 2 columns x 3 rows reads "Update 2x3 cells to value ...".
  if (existsSelect(data)) {
    const QList<int> cols = SelectedColumns(data);
    const QList<int> rows = SelectedDataRows(data);
    if (cols.isEmpty() || rows.isEmpty()) return;
    const TCheckedChange change =
        RowsChange(data, SqlUpdateColumnsTo(*data.DB, data.TableName(), ColumnNames(data, cols), text, where), where, rows.size());
    const QString message = QStringLiteral("Update ") + QString::number(cols.size()) + QLatin1Char('x') +
                            QString::number(rows.size()) + QLatin1String(" cells to value ") + text;
    if (!DataEditUi().confirmStatement(message, change.statement)) return;
    if (!EditConnected(data) || !RunChange(data, change)) return;
    for (const int row : rows)
      for (const int col : cols) grid.SetCell(col, row, text);
    return;
  }
  // Without a selection, the text is offered in a line editor first, then the current cell changes
  // with the same condition.
  QString value = text;
  if (!DataEditUi().inputLine(ColumnNameAt(data, grid.Col()), QStringLiteral("Change value to:"), value)) return;
  DataGridChangeValueTo(data, value, where);
}

void DataGridFillValues(TData& data) {
  if (data.dataGrid == nullptr || data.DB == nullptr) return;
  TStringGrid& grid = *data.dataGrid;
  const TGridRect s = grid.Selection();
  // Only a selection within one column, not column 0, is filled.
  if (s.Left != s.Right || s.Left < 1) return;
  const QList<int> rows = SelectedDataRows(data);
  if (rows.isEmpty()) return;
  const int col = s.Left;
  TFillRequest request;
  request.columnName = ColumnNameAt(data, col);
  request.first = FillFirstValue(grid.Cell(col, rows.first()));
  request.previewRows = FillPreviewRows(s.Top, s.Bottom);
  if (!DataEditUi().askFill(request)) return;
  const TFillStep kind = FillStepOf(request.stepKind);
  qint64 number = request.first;
  // Each row gets its own UPDATE: making it current lets RowConditionOrRefuse build that row's
  // condition. The loop stops at the first refusal or failed run.
  for (const int row : rows) {
    grid.SetCurrent(col, row);
    const QString where = RowConditionOrRefuse(data, TRefusal::Update);
    if (where.isEmpty()) break;
    const TCheckedChange change = RowsChange(
        data, SqlUpdateColumnsTo(*data.DB, data.TableName(), {request.columnName}, QString::number(number), where), where, 1);
    try {
      if (!EditConnected(data) || !RunChange(data, change)) break;
    } catch (const ESqlError&) {
      break;  // logged and shown; the rows above keep what was stored
    }
    // The cell holds the plain number before TryGetValueFromDb is called, and its result then
    // replaces it.
    grid.SetCell(col, row, QString::number(number));
    grid.SetCell(col, row, TryGetValueFromDb(data, QString::number(number)));
    // The series advances only after a successful store, so the stored rows get consecutive series
    // values.
    number = FillNext(number, kind, request.step);
  }
  // The original selection is restored, with the cursor on the last row reached.
  grid.SetCurrent(col, grid.CurrentRow(), s);
}
