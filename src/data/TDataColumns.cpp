// SPDX-License-Identifier: GPL-3.0-or-later
// The data controller's columns: hiding and showing, the key column, the column sets and
// the filter history.
#include "data/TData.h"

#include "catalog/ConnectionFolder.h"
#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "data/DataHistories.h"
#include "foundation/grid/TStringGrid.h"

// --- Columns ---

const TColumnList* TData::GetColumns() {
  // columnList set by a result load takes precedence over the catalog; without DB or name there
  // are no columns.
  if (columnList) return columnList.get();
  if (DB == nullptr || objName_.isEmpty()) return nullptr;
  return DB->GetColumns(objName_);
}

QList<TColumn*> TData::getColumnsWithPKs() {
  QList<TColumn*> keys;
  if (const TColumnList* columns = GetColumns())
    for (const auto& column : *columns)
      if (column->isPrimary()) keys.append(column.get());
  return keys;
}

int TData::GetPkIndex() {
  const QList<TColumn*> keys = getColumnsWithPKs();
  // Only a one-column primary key has an index; none or several give 0.
  if (keys.size() != 1) return 0;
  const QString key = keys.first()->name.toUpper();
  for (int c = 1; c < dataGrid->ColCount(); ++c)
    if (dataGrid->Cell(c, 0).trimmed().toUpper() == key) return c;
  return 0;
}

QString TData::GetTableObj(bool FirstLetterUpper) const {
  // Without a table the word is "table"; "VIEW" with FirstLetterUpper becomes "View".
  QString word = table != nullptr ? table->getObjectName() : QStringLiteral("table");
  if (FirstLetterUpper && !word.isEmpty()) word = word.left(1).toUpper() + word.mid(1).toLower();
  return word;
}

void TData::ShowCol(int index) {
  const TColumnList* columns = GetColumns();
  if (columns == nullptr || index < 0 || index >= static_cast<int>(columns->size())) return;
  TColumn& column = *columns->at(static_cast<size_t>(index));
  // Only a kept width of at least 1 is restored; otherwise the column keeps its current width.
  if (column.width >= 1) dataGrid->SetColWidth(index + 1, column.width);
}

void TData::HideCol(int index) {
  const TColumnList* columns = GetColumns();
  if (columns == nullptr || index < 0 || index >= static_cast<int>(columns->size())) return;
  TColumn& column = *columns->at(static_cast<size_t>(index));
  const int width = dataGrid->ColWidth(index + 1);
  // The width is saved only from a visible column, so hiding twice keeps the earlier width instead
  // of -1.
  if (width >= 1) column.width = width;
  dataGrid->SetColWidth(index + 1, -1);
}

QString TData::historyFile(const QString& extension) const {
  // History files are per connection id and object name; without DB the path is empty.
  return DB != nullptr ? ConnectionFile(DB->id, objName_, extension) : QString();
}

void TData::CheckColumnHistory() {
  if (table == nullptr || DB == nullptr) return;
  // Index 0 or above rereads the column sets; -2 reads them once and becomes 0 when the first
  // entry names columns, else -1; -1 reads nothing.
  if (table->SelectedColumnsHistory >= 0) {
    columnHistory_ = ReadHistoryFile(historyFile(QStringLiteral(".columns.txt")), true);
  } else if (table->SelectedColumnsHistory == -2) {
    columnHistory_ = ReadHistoryFile(historyFile(QStringLiteral(".columns.txt")), true);
    table->SelectedColumnsHistory = !columnHistory_.isEmpty() && !columnHistory_.first().isEmpty() ? 0 : -1;
  }
}

bool TData::ColumnSetApplied() const {
  // A set counts as applied only when the index is in range and its entry is not the empty
  // all-columns entry.
  return table != nullptr && table->SelectedColumnsHistory >= 0 && table->SelectedColumnsHistory < columnHistory_.size() &&
         !columnHistory_.at(table->SelectedColumnsHistory).isEmpty();
}

void TData::applyColumnSet() {
  if (!ColumnSetApplied()) return;
  const QString entry = columnHistory_.at(table->SelectedColumnsHistory);
  const TColumnList* columns = GetColumns();
  if (columns == nullptr) return;
  for (int i = 0; i < static_cast<int>(columns->size()); ++i)
    if (!ColumnInSet(entry, DB->fCol(columns->at(static_cast<size_t>(i))->name))) HideCol(i);
}

void TData::ApplyColumnChoice(const QList<bool>& checked) {
  const TColumnList* columns = GetColumns();
  if (columns == nullptr) return;
  QStringList names;
  bool all = true;
  for (int i = 0; i < static_cast<int>(columns->size()); ++i) {
    // Flags missing at the end of the list count as unchecked.
    const bool on = i < checked.size() && checked.at(i);
    if (on) {
      ShowCol(i);
      if (DB != nullptr) names.append(DB->fCol(columns->at(static_cast<size_t>(i))->name));
    } else {
      HideCol(i);
      all = false;
    }
  }
  if (table == nullptr || DB == nullptr) return;
  // Every column checked stores -1, meaning no set; otherwise 0 selects the first history entry.
  table->SelectedColumnsHistory = all ? -1 : 0;
  ColumnHistoryAdd(columnHistory_, names.join(QLatin1Char(',')), all);
  WriteHistoryFile(historyFile(QStringLiteral(".columns.txt")), columnHistory_);
}

// --- Filter history ---

void TData::SqlHistoryAdd(const QString& statement) {
  const QString entry = FilterHistoryEntry(statement);
  // A statement with no history entry only clears the shown item; the list and file stay as they
  // were.
  if (entry.isEmpty()) {
    sqlHistoryIndex_ = -1;
    emit sqlHistoryChanged(sqlHistory_, sqlHistoryIndex_);
    return;
  }
  FilterHistoryAdd(sqlHistory_, entry);
  // The list's first item is marked as shown, and the list is saved when a name and DB are set.
  sqlHistoryIndex_ = 0;
  emit sqlHistoryChanged(sqlHistory_, sqlHistoryIndex_);
  if (DB != nullptr && !objName_.isEmpty()) WriteHistoryFile(historyFile(QStringLiteral(".txt")), sqlHistory_);
}

void TData::LoadHistory() {
  // Without DB or name the history is empty; either way no item is shown.
  sqlHistory_ = DB != nullptr && !objName_.isEmpty() ? ReadHistoryFile(historyFile(QStringLiteral(".txt"))) : QStringList();
  sqlHistoryIndex_ = -1;
  emit sqlHistoryChanged(sqlHistory_, sqlHistoryIndex_);
}

