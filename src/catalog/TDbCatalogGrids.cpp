// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's column, index, trigger and foreign-key grids and the join menu's key
// lists, filled from the catalog. Row 0 of each grid holds its header, which the window sets.
#include "catalog/TDb.h"

#include "foundation/grid/TStringGrid.h"

#include <algorithm>

namespace {
// One empty data row, then room for `dataRows` rows and at least `cols` columns.
void ResetGrid(TStringGrid& grid, int dataRows, int cols) {
  // Columns only grow here and are never removed, so a grid wider than `cols` keeps its extra
  // columns.
  if (grid.ColCount() < cols) grid.SetColCount(cols);
  // Cutting to two rows and clearing row 1 leaves the single data row blank before the grid is
  // sized again.
  grid.SetRowCount(2);
  grid.ClearRow(1);
  // At least one data row stays even when there is nothing to show: dataRows 0 gives 2 rows, the
  // header plus one empty row.
  grid.SetRowCount(1 + std::max(1, dataRows));
}

void SetCells(TStringGrid& grid, int row, const QStringList& cells) {
  for (int col = 0; col < cells.size(); ++col) grid.SetCell(col, row, cells.at(col));
}

QStringList KeyCells(const TFk& fk, const QString& table) {
  // The six cells follow the grid's column order; `table` fills column 1, so both directions of
  // keys can share this layout.
  return {fk.columnsCsv(false), table, fk.referencedColumnCsv(false), fk.onUpdate, fk.onDelete, fk.constraint};
}
} // namespace

bool TDb::AssigneColumnToGrid(const QString& TableName, TStringGrid& Grid) {
  Grid.BeginUpdate();
  // The grid is emptied before the lookup, so an unknown table leaves one blank data row under the
  // header.
  ResetGrid(Grid, 1, 8);
  const TColumnList* columns = GetColumns(TableName);
  if (columns != nullptr) {
    ResetGrid(Grid, static_cast<int>(columns->size()), 8);
    int row = 1;
    for (const auto& c : *columns) {
      // Column 0 stays empty; columns 1 to 7 take the column's name, types, default, extra,
      // nullability and description.
      SetCells(Grid, row++,
               {QString(), c->name, c->dataType, c->defaultValue, c->columnType, c->extra,
                c->isNullable ? QStringLiteral("nullable") : QString(), c->Description});
    }
  }
  Grid.EndUpdate();
  // Tells the caller whether the table's columns were found.
  return columns != nullptr;
}

QString TDb::AssigneIndexToGrid(const QString& TableName, TStringGrid& Grid) {
  Grid.BeginUpdate();
  ResetGrid(Grid, 1, 6);
  QString caption = QStringLiteral("Indexes");
  if (const TIndexList* list = GetIndexes(TableName)) {
    // For example, three indexes give the caption "Indexes (3)"; when no list is found, the
    // caption stays "Indexes" without a count.
    caption += QStringLiteral(" (") + QString::number(list->size()) + QLatin1Char(')');
    ResetGrid(Grid, static_cast<int>(list->size()), 6);
    int row = 1;
    for (const auto& index : *list) {
      SetCells(Grid, row++,
               {QString(), index->name, index->indexType, index->columns,
                index->is_primaryKey ? QStringLiteral("Primary") : QString(),
                index->is_unique ? QStringLiteral("Unique") : QString()});
    }
  }
  Grid.EndUpdate();
  return caption;
}

QString TDb::AssigneTriggerToGrid(const QString& TableName, TStringGrid& Grid) {
  Grid.BeginUpdate();
  ResetGrid(Grid, 1, 2);
  QString caption = QStringLiteral("Triggers");
  // When `functions` is not loaded, the count cannot be known and the caption ends in " (?)"
  // instead of a number.
  if (functions) {
    QStringList names;
    for (const auto& f : *functions)
      if (f->TableName == TableName) names << f->Name;
    ResetGrid(Grid, static_cast<int>(names.size()), 2);
    // Only column 1 is written; column 0 stays blank as in the other grids.
    for (int i = 0; i < names.size(); ++i) Grid.SetCell(1, i + 1, names.at(i));
    caption += QStringLiteral(" (") + QString::number(names.size()) + QLatin1Char(')');
  } else {
    caption += QStringLiteral(" (?)");
  }
  Grid.EndUpdate();
  return caption;
}

void TDb::AssigneFkFromToGrid(const QString& TableName, TStringGrid& Grid, QString& Caption) {
  const QList<TFk*> outgoing = GetFksFrom(TableName);
  Grid.BeginUpdate();
  ResetGrid(Grid, static_cast<int>(outgoing.size()), 6);
  int row = 1;
  for (const TFk* fk : outgoing) SetCells(Grid, row++, KeyCells(*fk, fk->referencedTable));
  Grid.EndUpdate();
  // The caption is left open ("Foreign keys (2") and AssigneFkToToGrid must run next with the same
  // Caption to add "/count)".
  Caption = QStringLiteral("Foreign keys (") + QString::number(outgoing.size());
}

bool TDb::AssigneFkToToGrid(const QString& TableName, TStringGrid& Grid, QString& Caption) {
  const TFkList* incoming = GetFks(TableName);
  const int count = incoming != nullptr ? static_cast<int>(incoming->size()) : 0;
  Grid.BeginUpdate();
  ResetGrid(Grid, count, 6);
  int row = 1;
  if (incoming != nullptr)
    for (const auto& fk : *incoming) SetCells(Grid, row++, KeyCells(*fk, fk->table));
  Grid.EndUpdate();
  Caption += QLatin1Char('/') + QString::number(count) + QLatin1Char(')');
  // For example, 2 outgoing and 0 incoming keys give "Foreign keys (2/0)", while 0 and 0 drop the
  // counts and leave "Foreign keys".
  Caption.remove(QStringLiteral(" (0/0)"));
  // Only incoming keys count towards the result.
  return count > 0;
}

bool TDb::AssigneFkFromToComboBox(const QString& TableName, QStringList& Items) {
  // Items is not cleared here, so entries already in it stay and also make the result true.
  for (const TFk* fk : GetFksFrom(TableName))
    Items << QLatin1Char(':') + fk->columnsCsv(false) + QStringLiteral(" (") + fk->constraint + QLatin1Char(')');
  return !Items.isEmpty();
}

bool TDb::AssigneFkToToComboBox(const QString& TableName, QStringList& Items) {
  // Unlike the outgoing list, this one starts empty.
  Items.clear();
  if (const TFkList* incoming = GetFks(TableName))
    for (const auto& fk : *incoming) Items << fk->table + QStringLiteral(" (") + fk->constraint + QLatin1Char(')');
  return !Items.isEmpty();
}
