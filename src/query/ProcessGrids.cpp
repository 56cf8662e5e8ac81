// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/ProcessGrids.h"

#include "foundation/grid/TStringGrid.h"
#include "query/TprocessList.h"
#include "query/TprocessSqlList.h"

#include <QStringList>

namespace {
const QStringList& QaGridNames() {
  static const QStringList names{QStringLiteral("id"),    QStringLiteral("database name"), QStringLiteral("user"),
                                 QStringLiteral("command"), QStringLiteral("info"),        QStringLiteral("time"),
                                 QStringLiteral("progress"), QStringLiteral("host"),       QStringLiteral("database"),
                                 QStringLiteral("state"), QStringLiteral("count"),         QStringLiteral("tables"),
                                 QStringLiteral("sql")};
  return names;
}

// Sizes the grid to one column per name and `rows` + 1 rows, and makes row 0 the single fixed row
// holding the names. With `rows` 0 the grid has the name row only.
void Header(TStringGrid& grid, const QStringList& names, int rows) {
  grid.SetSize(static_cast<int>(names.size()), rows + 1);
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.SetRowCells(0, names);
}

// The order must match QaGridNames: index 12 (the normalised statement) is the column FillVariants
// searches, and the first 11 are the variant columns.
QStringList ProcessCells(const TProcess& p) {
  return {p.id,    p.DbName, p.User,  p.Command, p.Info, p.Time, p.Progress, p.Host, p.Db, p.State, QString::number(p.count),
          p.TablesCsv(), p.sql()};
}
const QStringList& QaSqlNames() {
  static const QStringList names{QStringLiteral("Time"), QStringLiteral("Query (example from group quries with parameters)")};
  return names;
}
} // namespace

void PrepareQaGrid(TStringGrid& grid) { Header(grid, QaGridNames(), 0); }

void PrepareQaSql(TStringGrid& grid) {
  Header(grid, QaSqlNames(), 0);
  grid.SetColWidth(0, 54);
  grid.SetColWidth(1, 740);
}

// Each grid is resized and filled between BeginUpdate and EndUpdate. The groups are rebuilt from
// the processes only after these are sorted and shown.
void ShowProcesses(TprocessList& processes, TprocessSqlList& groups, TStringGrid& qaGrid, TStringGrid& qaSql) {
  processes.SortByCount();
  qaGrid.BeginUpdate();
  Header(qaGrid, QaGridNames(), processes.Count());
  for (int i = 0; i < processes.Count(); ++i) qaGrid.SetRowCells(i + 1, ProcessCells(processes[i]));
  qaGrid.EndUpdate();

  groups.Assign(processes);
  groups.SortByTime();
  qaSql.BeginUpdate();
  Header(qaSql, QaSqlNames(), groups.Count());
  for (int i = 0; i < groups.Count(); ++i)
    qaSql.SetRowCells(i + 1, {QString::number(groups[i].time), groups[i].sqlExample});
  qaSql.EndUpdate();
}

// Rows are compared from 1 on, so the name row is never a match; the comparison is exact, letter
// case included.
int FillVariants(const TStringGrid& qaGrid, const QString& sql, TStringGrid& variants) {
  QList<int> rows;
  for (int r = 1; r < qaGrid.RowCount(); ++r)
    if (qaGrid.Cell(kQaGridSqlColumn, r) == sql) rows << r;
  variants.BeginUpdate();
  Header(variants, QaGridNames().mid(0, kVariantColumns), static_cast<int>(rows.size()));
  // With no match the grid holds only the name row, and that row is then not kept fixed.
  if (rows.isEmpty()) variants.SetFixedRows(0);
  for (int i = 0; i < rows.size(); ++i) variants.SetRowCells(i + 1, qaGrid.Row(rows[i]).mid(0, kVariantColumns));
  variants.EndUpdate();
  return static_cast<int>(rows.size());
}
