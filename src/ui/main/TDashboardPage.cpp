// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TDashboardPage.h"

#include "catalog/TDb.h"
#include "data/DashboardRun.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/TSql.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"
#include "ui/main/GridCopy.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// Builds a horizontal splitter with the dashboard list on the left and, on the right, the result
// grid above a button row holding "Open chart". The right side gets the stretch, so extra width
// goes to the results.
TDashboardPage::TDashboardPage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsDashboard"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = Named(new QSplitter(Qt::Horizontal, this), QStringLiteral("SplitterDashboard"));
  layout->addWidget(splitter);
  // Three columns, with the names in the middle one and two narrow ones beside it. Row 0 is the
  // fixed header, which is why dashboard i sits on row i+1.
  auto* list = new TStringGrid(3, 2, this);
  list->SetFixedRows(1);
  list->SetCell(1, 0, QStringLiteral("Dashboard"));
  list->SetColWidth(0, 12);
  list->SetColWidth(1, 180);
  list->SetColWidth(2, 12);
  DashboardGrid_ = new TStringGridView(list, splitter);
  DashboardGrid_->SetName(QStringLiteral("DashboardGrid"), QStringLiteral("Dashboards"));
  DashboardGrid_->SetRowSelect(true);
  InstallGridCopy(DashboardGrid_);
  splitter->addWidget(DashboardGrid_);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  DashboardDataGrid_ = new TStringGridView(new TStringGrid(1, 1, right), right);
  DashboardDataGrid_->SetName(QStringLiteral("DashboardDataGrid"), QStringLiteral("Dashboard data"));
  InstallGridCopy(DashboardDataGrid_);
  rightLayout->addWidget(DashboardDataGrid_, 1);
  auto* buttons = new QHBoxLayout;
  Button14_ = Named(new QPushButton(QStringLiteral("Open chart"), right), QStringLiteral("Button14"));
  buttons->addWidget(Button14_);
  buttons->addStretch(1);
  rightLayout->addLayout(buttons);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  // A click moves the current cell more than once; the statement runs once a row.
  connect(list, &TStringGrid::currentChanged, this, [this](int, int row) {
    // filling_ keeps DashboardLoadData's own SetCurrent from running a statement. shownRow_ skips
    // repeated moves within the row already shown.
    if (!filling_ && row != shownRow_) DashboardGridClick();
  });
  connect(Button14_, &QPushButton::clicked, this, &TDashboardPage::Button14Click);
}

TStringGrid& TDashboardPage::Grid() const { return *DashboardGrid_->Grid(); }
TStringGrid& TDashboardPage::DataGrid() const { return *DashboardDataGrid_->Grid(); }

// Empties the result grid and forgets the shown row first, so even row 1 counts as a new row
// afterwards. Without dashboards the list grid is left untouched. With 3 dashboards the grid gets
// 4 rows, names on rows 1 to 3, and row 1 becomes current. DashboardGridClick then runs once
// explicitly; it does nothing unless the page is current and the connection active.
bool TDashboardPage::DashboardLoadData(TDb& db) {
  const TDashboardList* list = db.GetDashboards();
  const int count = list ? static_cast<int>(list->size()) : 0;
  AssigneDashboardToGrid(TDashboardRun(), DataGrid());
  shownRow_ = -1;
  if (count == 0) return false;
  TStringGrid& grid = Grid();
  filling_ = true;
  grid.BeginUpdate();
  grid.SetRowCount(count + 1);
  for (int i = 0; i < count; ++i) grid.SetRowCells(i + 1, {QString(), (*list)[static_cast<size_t>(i)]->Name, QString()});
  grid.SetCurrent(1, 1);
  grid.EndUpdate();
  filling_ = false;
  DashboardGridClick();
  return true;
}

// Gives nothing without a db hook, when active is not 1, when the current hook is missing or
// false, or when no dashboards are loaded. Reads db->dashboards directly, so it depends on a prior
// load. The header row gives index -1 and is refused; row 2 maps to dashboard 1.
TDashboard* TDashboardPage::GetSelectedDashboard() {
  TDb* db = db_ ? db_() : nullptr;
  if (db == nullptr || db->active != 1 || !current_ || !current_() || !db->dashboards) return nullptr;
  const int index = Grid().CurrentRow() - 1;
  if (index < 0 || index >= static_cast<int>(db->dashboards->size())) return nullptr;
  return (*db->dashboards)[static_cast<size_t>(index)].get();
}

void TDashboardPage::DashboardGridClick() {
  const TDashboard* dashboard = GetSelectedDashboard();
  if (dashboard == nullptr) return;
  // Recorded before the statement runs, so later current-cell moves within this row do not run it
  // again.
  shownRow_ = Grid().CurrentRow();
  AssigneDashboardToGrid(RunDashboard(*db_(), sql, *dashboard), DataGrid());
}

// failed.problem receives the reason when no file is written. An empty file name shows that reason
// in the result grid in place of the result; otherwise the written file is opened with the
// desktop.
void TDashboardPage::Button14Click() {
  const TDashboard* dashboard = GetSelectedDashboard();
  if (dashboard == nullptr) return;
  TDashboardRun failed;
  const QString file = AssigneDashboardToHtml(*db_(), sql, *dashboard, failed.problem);
  if (file.isEmpty()) {
    AssigneDashboardToGrid(failed, DataGrid());
    return;
  }
  Platform().desktop().openUrl(file);
}
