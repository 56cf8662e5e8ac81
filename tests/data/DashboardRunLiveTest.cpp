// SPDX-License-Identifier: GPL-3.0-or-later
// Dashboards on real engines: the list read from "_dashboards", a stored SELECT filling the
// grid and its chart page, and stored statements that are no query refused unsent.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"
#include "data/DashboardRun.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/sql/TSql.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>

namespace {
class DashboardRunLiveTest : public TLiveCatalogTest {
protected:
  void ListsTheStoredDashboards(TDb& db);
  void ASelectFillsTheGridAndTheChart(TDb& db);
  void StatementsThatAreNoQueryAreRefused(TDb& db);

  // Creates _dashboards with a name column and a sql column (its name quoted by fCol), then
  // inserts the pairs in the given order with fValue quoting. Duplicate names are allowed.
  static void Store(TDb& db, std::initializer_list<std::pair<const char*, QString>> dashboards) {
    RunOrFail(db, QStringLiteral("CREATE TABLE _dashboards (name VARCHAR(100), ") + db.fCol(QStringLiteral("sql")) +
                      QStringLiteral(" VARCHAR(500))"));
    for (const auto& [name, statement] : dashboards)
      RunOrFail(db, QStringLiteral("INSERT INTO _dashboards VALUES (") + db.fValue(q(name)) + QStringLiteral(", ") +
                        db.fValue(statement) + QLatin1Char(')'));
  }
  // The second row has a NULL total and a note that looks like markup, to test how empty values
  // and such text reach the grid and the chart page.
  static void Sales(TDb& db) {
    RunOrFail(db, QStringLiteral("CREATE TABLE sales (day DATE, total INT, note VARCHAR(20))"));
    RunOrFail(db, QStringLiteral("INSERT INTO sales VALUES ('2024-03-01', 5, 'a'), ('2024-03-02', NULL, '</script>')"));
  }
  static QStringList Row(const TStringGrid& grid, int row) {
    QStringList cells;
    for (int col = 0; col < grid.ColCount(); ++col) cells << grid.Cell(col, row);
    return cells;
  }
  TStringGrid grid;
};

// Without the table, GetDashboards gives an empty list, not null, and sends no select from it;
// Statements counts the statements that contain the load text.
void DashboardRunLiveTest::ListsTheStoredDashboards(TDb& db) {
  ASSERT_TRUE(db.GetTables());
  ASSERT_NE(db.GetDashboards(), nullptr);
  EXPECT_TRUE(db.GetDashboards()->empty());  // no table "_dashboards": nothing, silently
  const QString load = QStringLiteral(" from ") + db.fTable(kDashboardsTable);
  EXPECT_EQ(Statements(load), 0);

  // Both caches are cleared so the next GetTables reloads the catalog and finds the new table.
  db.dashboards.reset();
  db.tables.reset();
  // The list holds a duplicate "sales" and a name shaped like a path, so lookup and the chart file
  // name can be checked.
  Store(db, {{"sales", QStringLiteral("SELECT 1")}, {"../x", QStringLiteral("SELECT 2")}, {"sales", QStringLiteral("SELECT 3")}});
  ASSERT_TRUE(db.GetTables());
  const TDashboardList* list = db.GetDashboards();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[1]->Name, QStringLiteral("../x"));
  EXPECT_EQ((*list)[1]->sql, QStringLiteral("SELECT 2"));
  // The first of the two "sales" entries is found, and the lookup is case-sensitive, so "Sales"
  // gives null.
  EXPECT_EQ(db.GetDashboardByName(QStringLiteral("sales"))->sql, QStringLiteral("SELECT 1"));
  EXPECT_EQ(db.GetDashboardByName(QStringLiteral("Sales")), nullptr);
  db.GetDashboards();
  EXPECT_EQ(Statements(load), 1);  // once per connection
}

void DashboardRunLiveTest::ASelectFillsTheGridAndTheChart(TDb& db) {
  Sales(db);
  const TDashboard dashboard(QStringLiteral("../x"), QStringLiteral("SELECT day, total, note FROM sales ORDER BY day"));
  const TDashboardRun run = RunDashboard(db, sql, dashboard);
  ASSERT_TRUE(run.Ok()) << run.problem.toStdString();
  AssigneDashboardToGrid(run, grid);
  // A header row plus two data rows. The NULL total shows as an empty cell, and the markup-like
  // note is shown as plain text.
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(Row(grid, 0), QStringList({"day", "total", "note"}));
  EXPECT_EQ(Row(grid, 1), QStringList({"2024-03-01", "5", "a"}));
  EXPECT_EQ(Row(grid, 2), QStringList({"2024-03-02", "", "</script>"}));
  EXPECT_GT(grid.ColWidth(2), 0);

  // The chart page stays in the charts folder whatever the name ("/" is encoded).
  QString problem;
  const QString file = AssigneDashboardToHtml(db, sql, dashboard, problem);
  EXPECT_EQ(problem, QString());
  EXPECT_EQ(file, AppDataPath() + QStringLiteral("/charts/..%2Fx.html"));
  const QString page = QString::fromUtf8(ReadAll(file));
  // Each chart row holds the date quoted, the total as a number or null, and null for the note
  // column.
  EXPECT_TRUE(page.contains(QStringLiteral("data.addRows([[\"2024-03-01\", 5, null],[\"2024-03-02\", null, null],]);")))
      << page.toStdString();

  // No rows: one empty cell; the chart still declares its columns.
  const TDashboard none(QStringLiteral("none"), QStringLiteral("SELECT day, total FROM sales WHERE total > 100"));
  AssigneDashboardToGrid(RunDashboard(db, sql, none), grid);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(grid.Cell(0, 0), QString());
  const QString empty = QString::fromUtf8(ReadAll(AssigneDashboardToHtml(db, sql, none, problem)));
  EXPECT_TRUE(empty.contains(QStringLiteral("data.addColumn(\"number\", \"total\");\r\ndata.addRows([]);"))) << empty.toStdString();
}

void DashboardRunLiveTest::StatementsThatAreNoQueryAreRefused(TDb& db) {
  Sales(db);
  // A plain DROP, a batch that hides a DELETE after a SELECT, and a plain DELETE.
  for (const char* statement : {"DROP TABLE sales", "SELECT 1; DELETE FROM sales", "DELETE FROM sales"}) {
    SCOPED_TRACE(statement);
    const TDashboard dashboard(QStringLiteral("bad"), q(statement));
    const TDashboardRun run = RunDashboard(db, sql, dashboard);
    EXPECT_FALSE(run.Ok());
    AssigneDashboardToGrid(run, grid);
    EXPECT_EQ(grid.RowCount(), 1);
    // A refusal is shown in the grid as a single cell holding the problem text.
    EXPECT_EQ(grid.Cell(0, 0), run.problem);
    QString problem;
    EXPECT_EQ(AssigneDashboardToHtml(db, sql, dashboard, problem), QString());
    EXPECT_FALSE(problem.isEmpty());
    // A refused dashboard writes no chart file, and the problem text is filled instead.
    EXPECT_FALSE(QFile::exists(DashboardChartFile(QStringLiteral("bad"))));
  }
  // Both sales rows remain, so none of the statements reached the engine.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT COUNT(*) FROM sales")), QStringLiteral("2"));
  EXPECT_TRUE(boxes->shown.empty());
}

KESTREL_SQLITE_AND_MARIADB_TEST(DashboardRunLiveTest, ListsTheStoredDashboards)
KESTREL_SQLITE_AND_MARIADB_TEST(DashboardRunLiveTest, ASelectFillsTheGridAndTheChart)
KESTREL_SQLITE_AND_MARIADB_TEST(DashboardRunLiveTest, StatementsThatAreNoQueryAreRefused)
}  // namespace
