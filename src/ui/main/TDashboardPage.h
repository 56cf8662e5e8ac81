// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Dashboard" page (`tsDashboard`): the connection's dashboards in `DashboardGrid` (the
// name in column 1; grid row r is dashboard r-1), the selected one's result in
// `DashboardDataGrid`, and "Open chart" (`Button14`). A dashboard's statement runs only
// while the page is current, read-only; a refusal or failure shows in the one-cell grid.
#include <QWidget>
#include <functional>

class QPushButton;
class TDashboard;
class TDb;
class TStringGrid;
class TStringGridView;

class TDashboardPage : public QWidget {
  Q_OBJECT
public:
  explicit TDashboardPage(QWidget* parent = nullptr);

  // The selected record, and whether the page is the current one of its window.
  void SetDbHook(std::function<TDb*()> hook) { db_ = std::move(hook); }
  void SetCurrentHook(std::function<bool()> hook) { current_ = std::move(hook); }

  // Lists db's dashboards (loading them once); false when it has none (the page then hides).
  // The current dashboard is shown when the page is current.
  bool DashboardLoadData(TDb& db);
  // The dashboard of the current row: none unless the page is current and the connection active.
  TDashboard* GetSelectedDashboard();
  // Shows the selected dashboard's result.
  void DashboardGridClick();
  // "Open chart": writes the selected dashboard's chart page and opens it. Nothing without a
  // selected dashboard; a refusal or failure shows in the grid and writes nothing.
  void Button14Click();

  TStringGrid& Grid() const;
  TStringGrid& DataGrid() const;
  TStringGridView* GridView() const { return DashboardGrid_; }
  TStringGridView* DataGridView() const { return DashboardDataGrid_; }
  QPushButton* OpenChartButton() const { return Button14_; }

private:
  std::function<TDb*()> db_;
  std::function<bool()> current_;
  bool filling_ = false;
  int shownRow_ = -1;  // the row whose dashboard the data grid shows
  TStringGridView* DashboardGrid_;
  TStringGridView* DashboardDataGrid_;
  QPushButton* Button14_;
};
