// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a dashboard's statement: it came from a table, not from the user's typing, so it
// runs only as one query in a read-only session under the time limit (RunReadOnly). Its
// result fills the dashboard grid and the chart page.
#include "catalog/charts/DashboardTable.h"

#include <QString>

class ISqlRunner;
class TDashboard;
class TDb;
class TStringGrid;

struct TDashboardRun {
  QString problem;  // the refusal or the failure; empty when the statement ran
  TDashboardTable table;
  bool Ok() const { return problem.isEmpty(); }
};

TDashboardRun RunDashboard(TDb& db, ISqlRunner& runner, const TDashboard& dashboard);

// The grid gets one row and one column (holding the problem, when there is one); with rows,
// the field names in row 0 (the fixed row) and one row per result row, NULL empty, and the
// column widths fitted to the contents.
void AssigneDashboardToGrid(const TDashboardRun& run, TStringGrid& grid);

// Runs the dashboard and replaces its chart page AppDataPath() + "/charts/" + the name made
// safe + ".html" (the folder made when missing). Returns the file, or empty when nothing was
// written: `problem` then says why.
QString AssigneDashboardToHtml(TDb& db, ISqlRunner& runner, const TDashboard& dashboard, QString& problem);
// The file the chart page of a dashboard named so is written to.
QString DashboardChartFile(const QString& name);
