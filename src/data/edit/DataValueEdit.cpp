// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/DataValueEdit.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TTable.h"
#include "catalog/dialect/RowCondition.h"
#include "data/DataRowState.h"
#include "data/TData.h"
#include "data/edit/DataEditSupport.h"
#include "data/edit/DataEditUi.h"
#include "data/edit/DataRowEdit.h"
#include "data/edit/EditSql.h"
#include "data/edit/EditValue.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"

namespace {
// Changes single values of a TData grid and keeps a one-step undo of the last change.
// DataGridChangeValue picks the path: the placeholder row inserts, foreign keys get a list,
// booleans a choice, anything else a text editor. The last three end in DataGridChangeValueTo,
// which runs a checked one-row UPDATE with the value bound as upValue. It then stores the old
// value, column, record condition and cell in TData's history fields. btnHistoryBackClick writes
// that old value back the same way and finds the record's grid row again through RowOfRecord.
const QString kChangeTo = QStringLiteral("Change value to:");

bool ChooseBoolean(const QString& caption, QString& value) {
  return DataEditUi().editBoolean(caption, kChangeTo, nullV, value);
}

// The grid row that holds the record of a one-row condition: `likely` first, then the rest.
// Rows are compared by their key condition; a table without a key by the condition of all
// values, built for each row as the current one.
int RowOfRecord(TData& data, const QString& where, int likely) {
  TStringGrid& grid = *data.dataGrid;
  QList<int> order;
  // The likely row is tried first, then every other data row in order, each once.
  if (likely >= 1 && likely < grid.RowCount()) order << likely;
  for (int row = 1; row < grid.RowCount(); ++row)
    if (row != likely) order << row;
  // Hidden, placeholder and auto-load rows are never compared.
  auto loaded = [&grid](int row) {
    return grid.RowVisible(row) && grid.Cell(0, row) != TData::fakeRow && grid.Cell(0, row) != TData::autoLoadRow;
  };
  bool byKey = true;
  for (const int row : order) {
    if (!loaded(row)) continue;
    const QString key = SqlWhereOneRowUnique(*data.DB, data.TableName(), grid, row);
    // An empty key condition means the table has no usable key; the search then compares whole-row
    // conditions instead.
    if (key.isEmpty()) {
      byKey = false;
      break;
    }
    // A match needs where to equal the key condition in parentheses exactly, as text.
    if (QLatin1Char('(') + key + QLatin1Char(')') == where) return row;
  }
  // Keys were comparable but none matched, so the record is not among the loaded rows.
  if (byKey) return -1;
  const int col = grid.Col();
  const TGridRect saved = grid.Selection();
  const int savedRow = grid.CurrentRow();
  int found = -1;
  for (const int row : order) {
    if (!loaded(row)) continue;
    // SqlWhereRowsUnique reads the current row, so each candidate is made current. The cursor and
    // selection are put back whether or not a row was found.
    grid.SetCurrent(col, row);
    if (SqlWhereRowsUnique(*data.DB, data.TableName(), grid) == where) {
      found = row;
      break;
    }
  }
  grid.SetCurrent(col, savedRow, saved);
  return found;
}
} // namespace

void HistoryAdd(TData& data, const QString& column, const QString& oldValue, const QString& where, int colNum, int rowNum) {
  data.historyColumn = column;
  data.historyValue = oldValue;
  data.historyWhere = where;
  data.historyColNum = colNum;
  data.historyRowNum = rowNum;
  data.SetUndoVisible(true);
}

void HistoryDisable(TData& data) { data.SetUndoVisible(false); }

QString UndoHint(const TData& data) {
  return QLatin1String("UNDO: ") + data.historyColumn + QLatin1String(" = '") + data.historyValue + QLatin1String("' WHERE ") +
         data.historyWhere;
}

bool DataGridChangeValueTo(TData& data, const QString& NewValue, const QString& ExistingWhere) {
  // The undo ends first, so a refused or failed change leaves no undo either.
  HistoryDisable(data);
  if (data.DB == nullptr || data.dataGrid == nullptr) return false;
  TStringGrid& grid = *data.dataGrid;
  const int col = grid.Col();
  const int row = grid.CurrentRow();
  // An empty ExistingWhere builds the condition of the current row; an empty result means refused.
  const QString where = ExistingWhere.isEmpty() ? RowConditionOrRefuse(data, TRefusal::Update) : ExistingWhere;
  if (where.isEmpty()) return false;
  const QString columnName = ColumnNameAt(data, col);
  const QString value = ValueToStore(ColumnAt(data, col), NewValue);
  if (!EditConnected(data)) return false;

  TCheckedChange change = RowsChange(data, SqlUpdateValue(*data.DB, data.TableName(), columnName, where), where, 1);
  // The NULL marker binds a null QVariant, so the column becomes SQL NULL rather than the marker
  // text.
  change.params.insert(QStringLiteral("upValue"), value == nullV ? QVariant() : QVariant(value));
  if (!RunChange(data, change)) return false;

  // Read before the cell is overwritten; this is the text undo writes back.
  const QString oldValue = grid.Cell(col, row);
  // The row is re-read by its key as it now is (the change may have been to the key).
  grid.SetCell(col, row, value);
  grid.SetCell(col, row, TryGetValueFromDb(data, value));
  // The condition is rebuilt from the changed grid row, so undo finds the record even after its
  // key changed: key 5 changed to 6 leaves an undo condition naming 6. If none can be built, the
  // update's own condition is kept.
  QString recordWhere = SqlWhereRowsUnique(*data.DB, data.TableName(), grid);
  if (recordWhere.isEmpty()) recordWhere = where;
  HistoryAdd(data, columnName, oldValue, recordWhere, col, row);
  return true;
}

void btnHistoryBackClick(TData& data) {
  // Read before HistoryDisable hides the button, so one remembered change is written back at most
  // once.
  const bool active = data.UndoVisible();
  HistoryDisable(data);
  if (!active || data.dataGrid == nullptr || data.DB == nullptr) return;
  if (data.historyColNum < 1 || data.historyRowNum < 1) return;
  TStringGrid& grid = *data.dataGrid;
  int col = data.historyColNum;
  // When the remembered column number no longer holds that name, the grid is searched by name, the
  // last match winning.
  if (col >= grid.ColCount() || ColumnNameAt(data, col) != data.historyColumn) {
    col = -1;
    for (int c = 1; c < grid.ColCount(); ++c)
      if (ColumnNameAt(data, c) == data.historyColumn) col = c;
    if (col < 0) return;
  }
  if (!EditConnected(data)) return;
  // The UPDATE targets the condition stored after the change and is checked to hit one record.
  TCheckedChange change = RowsChange(data, SqlUpdateValue(*data.DB, data.TableName(), data.historyColumn, data.historyWhere),
                                     data.historyWhere, 1);
  change.params.insert(QStringLiteral("upValue"), data.historyValue == nullV ? QVariant() : QVariant(data.historyValue));
  if (!RunChange(data, change)) return;
  // Show it where the record now sits in the grid (if it still does).
  grid.SetCurrent(col, grid.CurrentRow() >= 1 ? grid.CurrentRow() : 1);
  const int row = RowOfRecord(data, data.historyWhere, data.historyRowNum);
  if (row < 1) return;
  grid.SetCurrent(col, row);
  // The cell shows the restored value, then what TryGetValueFromDb gives for it.
  grid.SetCell(col, row, data.historyValue);
  grid.SetCell(col, row, TryGetValueFromDb(data, data.historyValue));
}

void DataGridChangeForeignKey(TData& data, const TColumn& column) {
  // Only the first list in ForeignKeyFields is used. Of the table's foreign keys containing the
  // column, the last one found wins.
  if (column.ForeignKeyFields.empty() || column.ForeignKeyFields.front() == nullptr) return;
  TFk* fk = nullptr;
  for (TFk* candidate : data.DB->GetFksFrom(data.TableName()))
    if (candidate != nullptr && candidate->ContainsColumn(column.name)) fk = candidate;
  if (fk == nullptr || !fk->refs) return;
  const TForeignKeyFieldList& fields = *column.ForeignKeyFields.front();
  const QString refColumn = fk->MirrorColumn(column.name);
  const QString current = data.dataGrid->Cell(data.dataGrid->Col(), data.dataGrid->CurrentRow());
  QStringList items;
  // Stays 0 when no entry's key matches the cell, so the first item is then preselected.
  int index = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    items << fields[i]->value;
    if (fields[i]->GetKey(refColumn) == current) index = static_cast<int>(i);
  }
  if (!DataEditUi().selectItem(column.name, QStringLiteral("Select value:"), index, items)) return;
  // The index the dialog returns is checked against the list before use.
  if (index < 0 || index >= static_cast<int>(fields.size())) return;
  const QString where = RowConditionOrRefuse(data, TRefusal::Update);
  if (where.isEmpty()) return;
  const TForeignKeyField& chosen = *fields[static_cast<size_t>(index)];
  TStringGrid& grid = *data.dataGrid;
  // For a composite key, each referencing column gets the chosen entry's part in turn, all with
  // the condition taken before the first change. The loop stops at the first failed change.
  for (const auto& ref : *fk->refs) {
    int col = -1;
    for (int c = 1; c < grid.ColCount(); ++c)
      if (ColumnNameAt(data, c) == ref->column) col = c;
    // Columns absent from the grid, and parts the chosen entry has no key for, are skipped.
    if (col < 0 || !chosen.primaryKey.contains(ref->referencedColumn)) continue;
    grid.SetCurrent(col, grid.CurrentRow());
    if (!DataGridChangeValueTo(data, chosen.GetKey(ref->referencedColumn), where)) return;
  }
}

void DataGridChangeValue(TData& data) {
  if (data.dataGrid == nullptr || data.table == nullptr) return;
  TStringGrid& grid = *data.dataGrid;
  const int row = grid.CurrentRow();
  // The placeholder row holds no record, so editing it inserts one and reloads the grid when the
  // insert ran.
  if (row >= 1 && row < grid.RowCount() && grid.Cell(0, row) == TData::fakeRow) {
    if (DataGridInsert(data, -1)) data.Refresh();
    return;
  }
  if (!IsEditableRow(data)) return;
  const QString where = RowConditionOrRefuse(data, TRefusal::Update);
  if (where.isEmpty()) return;
  const int col = grid.Col();
  const QString cell = grid.Cell(col, row);
  // The NULL marker shows as empty text in the editor; the boolean choice instead gets the raw
  // cell, marker included.
  QString value = cell == nullV ? QString() : cell;
  const TColumn* column = ColumnAt(data, col);
  const QString caption = ColumnNameAt(data, col);
  // Checked before the boolean case, so a foreign-key column never reaches the text or boolean
  // editor.
  if (column != nullptr && !column->ForeignKeyFields.empty()) {
    DataGridChangeForeignKey(data, *column);
    return;
  }
  if (column != nullptr && column->isBoolean()) {
    value = cell;
    if (!ChooseBoolean(caption, value)) return;
  } else if (!DataEditUi().editText(caption, kChangeTo, value)) {
    return;
  }
  DataGridChangeValueTo(data, value, where);
}

void DataGridChangeToNull(TData& data) {
  if (!IsEditableRow(data, true)) return;
  const QString where = RowConditionOrRefuse(data, TRefusal::Update);
  if (where.isEmpty()) return;
  const QList<int> cols = SelectedColumns(data);
  const QList<int> rows = SelectedDataRows(data);
  if (cols.isEmpty() || rows.isEmpty()) return;
  // One UPDATE sets every selected column to NULL on the condition, checked to hit rows.size()
  // records.
  const TCheckedChange change =
      RowsChange(data, SqlSetNull(*data.DB, data.TableName(), ColumnNames(data, cols), where), where, rows.size());
  if (!DataEditUi().confirmStatement(QStringLiteral("set NULL for ") + where, change.statement)) return;
  if (!EditConnected(data) || !RunChange(data, change)) return;
  TStringGrid& grid = *data.dataGrid;
  const TGridRect saved = grid.Selection();
  const int savedCol = grid.Col();
  const int savedRow = grid.CurrentRow();
  // The grid gets the NULL marker cell by cell. For each row the first selected column is made
  // current before TryGetValueFromDb, and the cursor and selection are restored at the end.
  for (const int row : rows) {
    for (const int col : cols) grid.SetCell(col, row, nullV);
    grid.SetCurrent(cols.first(), row);
    TryGetValueFromDb(data, nullV);
  }
  grid.SetCurrent(savedCol, savedRow, saved);
}
