// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dialect/RowCondition.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/SqlMarkers.h"

#include <QStringList>

namespace {
// The grid column (from 1 on) whose trimmed header is `name`, or -1.
int GridColumn(const TStringGrid& grid, const QString& name) {
  // Column 0 holds the row marker and row 0 the headers. The header must match exactly after
  // trimming, letter case included.
  for (int col = 1; col < grid.ColCount(); ++col)
    if (grid.Cell(col, 0).trimmed() == name) return col;
  return -1;
}

QString Compare(const TDb& db, const QString& name, const QString& cell) {
  // A NULL cell is compared with "is null", because "= NULL" never matches.
  if (cell == nullV) return db.fCol(name) + QStringLiteral(" is null");
  return db.fCol(name) + QStringLiteral(" = ") + db.fValue(cell);
}

struct TKeyColumns {
  QStringList names;
  QList<int> gridCols;
  QString missing;  // a key column the grid does not hold
};

TKeyColumns KeyColumns(const TColumnList& columns, const TStringGrid& grid) {
  TKeyColumns key;
  for (const auto& column : columns) {
    if (!column->isPrimary()) continue;
    const int col = GridColumn(grid, column->name);
    // Only the first missing key column is recorded. gridCols may then hold -1, but every caller
    // stops whenever missing is set.
    if (col < 0 && key.missing.isEmpty()) key.missing = column->name;
    key.names << column->name;
    key.gridCols << col;
  }
  return key;
}

QString KeyPart(const TDb& db, const TKeyColumns& key, const TStringGrid& grid, int row) {
  QStringList parts;
  // Every key column is compared, joined by AND.
  for (int i = 0; i < key.names.size(); ++i) parts << Compare(db, key.names.at(i), grid.Cell(key.gridCols.at(i), row));
  return parts.join(QStringLiteral(" AND "));
}

QString AllColumnsPart(const TDb& db, const TColumnList& columns, const TStringGrid& grid, int row) {
  QStringList parts;
  for (const auto& column : columns) {
    const int col = GridColumn(grid, column->name);
    if (col < 0) continue;
    const QString cell = grid.Cell(col, row);
    // Blob cells are not compared, so a row holding only blobs gives an empty part.
    if (cell == blobV) continue;
    parts << Compare(db, column->name, cell);
  }
  return parts.join(QStringLiteral(" AND "));
}

bool LoadedRow(const TStringGrid& grid, int row) {
  const QString marker = grid.Cell(0, row);
  // A row counts only when it is visible and its column-0 marker is neither "+" nor "x".
  return grid.RowVisible(row) && marker != QLatin1String("+") && marker != QLatin1String("x");
}
} // namespace

TRowCondition SqlWhereRowsCondition(TDb& db, const QString& TableName, const TStringGrid& Grid) {
  TRowCondition result;
  // With the header row current, the result is empty and carries no problem.
  if (Grid.CurrentRow() == 0) return result;
  const TColumnList* columns = db.GetColumns(TableName);
  if (columns == nullptr) {
    result.problem = QStringLiteral("The columns of ") + TableName + QStringLiteral(" are not known.");
    return result;
  }
  const TKeyColumns key = KeyColumns(*columns, Grid);
  if (!key.missing.isEmpty()) {
    result.problem = QStringLiteral("The rows cannot be identified: the primary-key column ") + key.missing +
                     QStringLiteral(" is not in the grid.");
    return result;
  }
  // Without primary-key columns, the rows are matched by every column the grid holds.
  result.byKey = !key.names.isEmpty();
  const TGridRect selection = Grid.Selection();
  QString where;
  // The selection is clipped to rows 1 to RowCount - 1; for example, Top 0 and Bottom 3 give rows
  // 1 to 3.
  for (int row = qMax(selection.Top, 1); row <= selection.Bottom && row < Grid.RowCount(); ++row) {
    if (!LoadedRow(Grid, row)) continue;
    const QString part = result.byKey ? KeyPart(db, key, Grid, row) : AllColumnsPart(db, *columns, Grid, row);
    // One row with nothing to compare ends the whole result, and where stays empty.
    if (part.isEmpty()) {
      result.problem = QStringLiteral("The rows cannot be identified: row ") + QString::number(row) +
                       QStringLiteral(" has no value to compare.");
      return result;
    }
    // The rows are joined by OR, each in parentheses: (a = 1) OR (a = 2).
    if (!where.isEmpty()) where += QStringLiteral(" OR ");
    where += QLatin1Char('(') + part + QLatin1Char(')');
  }
  result.where = where;
  // This note comes with a non-empty where, so a caller must check where, not only problem, to
  // tell a warning from a failure.
  if (!result.byKey && !where.isEmpty())
    result.problem = QStringLiteral("The table ") + TableName +
                     QStringLiteral(" has no primary key: the rows are matched by all their values, so other rows with the "
                                    "same values are matched too.");
  return result;
}

QString SqlWhereRowsUnique(TDb& db, const QString& TableName, const TStringGrid& Grid) {
  return SqlWhereRowsCondition(db, TableName, Grid).where;
}

QString SqlWhereOneRowUnique(TDb& db, const QString& TableName, const TStringGrid& Grid, int rowIndex) {
  // The result is empty when the columns are unknown, a key column is missing, or the table has no
  // primary key. rowIndex is not checked against the selection or the row marker.
  if (Grid.CurrentRow() == 0) return QString();
  const TColumnList* columns = db.GetColumns(TableName);
  if (columns == nullptr) return QString();
  const TKeyColumns key = KeyColumns(*columns, Grid);
  if (!key.missing.isEmpty()) return QString();
  return KeyPart(db, key, Grid, rowIndex);
}
