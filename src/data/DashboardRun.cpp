// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DashboardRun.h"

#include "catalog/TDashboard.h"
#include "catalog/charts/ChartFile.h"
#include "catalog/charts/DashboardPage.h"
#include "data/ReadOnlyRun.h"
#include "foundation/config/AiSettings.h"
#include "foundation/files/Files.h"
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/ISqlRunner.h"

namespace {
// NULL becomes no value, so callers can tell it from an empty string. A valid date or date-time
// keeps only "yyyy-MM-dd", dropping any time of day; an invalid one falls back to AsString.
std::optional<QString> CellText(const TSqlField& field) {
  if (field.IsNull()) return std::nullopt;
  const TFieldType type = field.DataType();
  if (type == TFieldType::Date || type == TFieldType::DateTime) {
    const QDateTime at = field.AsDateTime();
    if (at.isValid()) return at.toString(QStringLiteral("yyyy-MM-dd"));
  }
  return field.AsString();
}

// Field names are read first. Then each row from First to Eof gets one cell per field, in field
// order.
TDashboardTable ReadTable(ISqlRunner& r) {
  TDashboardTable table;
  for (int i = 0; i < r.FieldCount(); ++i) table.fields << r.Fields(i).FieldName();
  for (r.First(); !r.Eof(); r.Next()) {
    std::vector<std::optional<QString>> row;
    row.reserve(static_cast<size_t>(table.fields.size()));
    for (int i = 0; i < r.FieldCount(); ++i) row.push_back(CellText(r.Fields(i)));
    table.rows.push_back(std::move(row));
  }
  return table;
}
}  // namespace

TDashboardRun RunDashboard(TDb& db, ISqlRunner& runner, const TDashboard& dashboard) {
  TDashboardRun run;
  // The lambda fills run.table and runs only when RunReadOnly lets the statement through.
  const TReadOnlyRunResult result = RunReadOnly(db, runner, dashboard.sql, [&](ISqlRunner& query) {
    query.SetText(dashboard.sql);
    query.Open();
    run.table = ReadTable(query);
    query.Close();
  });
  // A refusal takes precedence over an error. Whenever either is set, rows already read are
  // dropped, so a failed run never shows partial data.
  run.problem = !result.refusal.isEmpty() ? result.refusal : result.error;
  if (!run.Ok()) run.table = TDashboardTable();
  return run;
}

void AssigneDashboardToGrid(const TDashboardRun& run, TStringGrid& grid) {
  grid.BeginUpdate();
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  // The grid first shrinks to one cell holding the problem, which is empty after a successful run.
  // A result with columns but no rows therefore shows one empty cell.
  grid.SetSize(1, 1);
  grid.SetCell(0, 0, run.problem);
  const TDashboardTable& table = run.table;
  if (!table.rows.empty()) {
    const int cols = static_cast<int>(table.fields.size());
    grid.SetSize(cols, static_cast<int>(table.rows.size()) + 1);
    grid.SetRowCells(0, table.fields);
    int row = 1;
    for (const auto& cells : table.rows) {
      // NULL cells are shown as empty text.
      for (int col = 0; col < cols; ++col) grid.SetCell(col, row, cells[static_cast<size_t>(col)].value_or(QString()));
      ++row;
    }
    grid.SetFixedRows(1);
  }
  // Every column is reset to the default width before fitting, so widths from an earlier grid do
  // not carry over.
  for (int col = 0; col < grid.ColCount(); ++col) grid.SetColWidth(col, grid.DefaultColWidth());
  PoleWidthSizes(grid);
  grid.EndUpdate();
}

QString DashboardChartFile(const QString& name) {
  return AppDataPath() + QStringLiteral("/charts/") + SafeFileName(name) + QStringLiteral(".html");
}

QString AssigneDashboardToHtml(TDb& db, ISqlRunner& runner, const TDashboard& dashboard, QString& problem) {
  const TDashboardRun run = RunDashboard(db, runner, dashboard);
  problem = run.problem;
  if (!run.Ok()) return {};
  const QString file = DashboardChartFile(dashboard.Name);
  // A failed write reports "IO error - " followed by the path, and returns empty.
  if (!WriteChartFile(file, DashboardChartText(DashboardChartLoaderSrc(), dashboard.Name, run.table))) {
    problem = QStringLiteral("IO error - ") + file;
    return {};
  }
  return file;
}
