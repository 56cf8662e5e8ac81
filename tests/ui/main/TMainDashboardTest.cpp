// SPDX-License-Identifier: GPL-3.0-or-later
// The "Dashboard" page of the main window on a demo shop: shown only for a database with
// dashboards, its statements run only while it is looked at, read-only, and "Open chart"
// writes the chart page.
#include "ui/main/TMain.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/connlist/ConnectionListFixture.h"
#include "catalog/demo/DemoDatabase.h"
#include "data/DashboardRun.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "ui/main/TDashboardPage.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The statement stored as the "by status" dashboard, and also the text that Runs() counts in the
// activity log.
const char* const kByStatus = "SELECT status, COUNT(*) AS n FROM orders GROUP BY status ORDER BY status";

class TMainDashboardTest : public TConnectionListTest {
protected:
  // Each test starts with an empty log, so Runs() counts from zero, and with a scripted desktop
  // that records the files it is asked to open.
  void SetUp() override {
    TConnectionListTest::SetUp();
    Log().Reset();
    auto d = std::make_unique<TScriptedDesktop>();
    desktop = d.get();
    Platform().setDesktop(std::move(d));
    path = QDir(AppDataPath()).filePath(QStringLiteral("shop.db"));
    QString error;
    // The demo shop is rebuilt before each test; the last test checks that its orders table holds
    // 40 rows.
    ASSERT_TRUE(CreateDemoDatabase(path, &error, nullptr, TDemoSize{30, 10, 40, 3})) << error.toStdString();
  }
  // Stores two dashboards, a grouping query and a DROP statement the page must refuse; fValue
  // turns the query text into a literal for the INSERT. This runs before TMain registers the
  // connection.
  void AddDashboards() {
    auto record = SqliteRecord(path);
    RunOrFail(*record, QStringLiteral("CREATE TABLE _dashboards (name TEXT, sql TEXT)"));
    RunOrFail(*record, QStringLiteral("INSERT INTO _dashboards VALUES ('by status', ") + record->fValue(QString::fromUtf8(kByStatus)) +
                           QStringLiteral("), ('drop', 'DROP TABLE orders')"));
    ForgetConnectedParams();
  }
  // Each occurrence of kByStatus in the activity log is taken as one run of that dashboard.
  static int Runs() { return static_cast<int>(ActivityLogText().count(QString::fromUtf8(kByStatus))); }
  // Checks whether the tab is visible, not whether it is the current page.
  static bool PageShown(TMain& main) { return main.MainPages()->isTabVisible(main.MainPages()->indexOf(main.DashboardPage())); }

  QString path;
  TScriptedDesktop* desktop = nullptr;
};

TEST_F(TMainDashboardTest, ShowsItsDashboardsOnlyWhileLookedAt) {
  AddDashboards();
  TMain main;
  RegisterDemoConnection(main.ConnectionList(), path);
  main.DatabasesGridClick();
  ASSERT_TRUE(PageShown(main));
  TDashboardPage* page = main.DashboardPage();
  // Cell takes the column first: dashboard names sit in column 1, one row each, in stored order.
  EXPECT_EQ(page->Grid().Cell(1, 1), QStringLiteral("by status"));
  EXPECT_EQ(page->Grid().Cell(1, 2), QStringLiteral("drop"));
  EXPECT_EQ(Runs(), 0);  // the "Tables" page is current
  // Clicking the database again while "Tables" is current still runs nothing.
  main.DatabasesGridClick();
  EXPECT_EQ(Runs(), 0);

  // Making the page current runs the selected dashboard, the first row.
  main.MainPages()->setCurrentWidget(page);
  EXPECT_EQ(Runs(), 1);
  const TStringGrid& data = page->DataGrid();
  ASSERT_GT(data.RowCount(), 1);
  EXPECT_EQ(data.Cell(0, 0), QStringLiteral("status"));
  EXPECT_EQ(data.Cell(1, 0), QStringLiteral("n"));
  // Column 2 of row 1 is the same dashboard, so no second run.
  page->Grid().SetCurrent(2, 1);  // the same row
  EXPECT_EQ(Runs(), 1);

  page->OpenChartButton()->click();
  // The chart goes to AppDataPath()/charts/<dashboard name>.html.
  const QString chart = AppDataPath() + QStringLiteral("/charts/by status.html");
  EXPECT_EQ(desktop->opened, QStringList({chart}));
  EXPECT_TRUE(QFile::exists(chart));

  // A stored statement that is no query is refused in the grid, without a box.
  page->Grid().SetCurrent(1, 2);
  // Only one row is left, and its first cell holds text, so the refusal is shown in the grid.
  EXPECT_EQ(data.RowCount(), 1);
  EXPECT_FALSE(data.Cell(0, 0).isEmpty());
  page->OpenChartButton()->click();
  EXPECT_EQ(desktop->opened.size(), 1);
  EXPECT_FALSE(QFile::exists(DashboardChartFile(QStringLiteral("drop"))));
  EXPECT_TRUE(boxes->shown.empty());
  // The 40 orders are still there, so the DROP never reached the database.
  EXPECT_EQ(FirstColumn(*main.GetSelectedDb(), QStringLiteral("SELECT COUNT(*) FROM orders")), QStringLiteral("40"));
}

// Without a _dashboards table the page stays hidden, no box is shown and the log never mentions
// the table.
TEST_F(TMainDashboardTest, ADatabaseWithoutDashboardsHidesThePageSilently) {
  TMain main;
  RegisterDemoConnection(main.ConnectionList(), path);
  main.DatabasesGridClick();
  EXPECT_FALSE(PageShown(main));
  EXPECT_TRUE(boxes->shown.empty());
  EXPECT_FALSE(ActivityLogText().contains(QStringLiteral("_dashboards")));
}
}  // namespace
