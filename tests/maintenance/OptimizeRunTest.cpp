// SPDX-License-Identifier: GPL-3.0-or-later
// MS SQL's shrink as exact statement text, and the statements each engine gets.
#include "catalog/CatalogTestSupport.h"
#include "catalog/TTable.h"
#include "foundation/log/TLog.h"
#include "maintenance/OptimizeRun.h"

namespace {
// Checks what OptimizeDatabase sends for MS SQL through the recording runner. It sends one shrink
// statement with the database name as an escaped literal, counts and finishes one object, and
// writes the statement to the activity log. A failing shrink shows one box yet still returns true.
// A separate test checks how OptimizeTableSql quotes a MySQL table name. SetUp clears the log so
// log checks see only each test's own lines.
class OptimizeRunMsSqlTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    Log().Reset();
  }
};

TEST_F(OptimizeRunMsSqlTest, TheDatabaseIsShrunkOnceWithItsNameAsALiteral) {
  db.database = QStringLiteral("O'Brien's shop");
  runner.QueueExecuted();
  int counted = -1;
  int done = 0;
  TOptimizeProgress progress;
  progress.objectsCounted = [&](int count) { counted = count; };
  progress.objectDone = [&] { ++done; };
  EXPECT_TRUE(OptimizeDatabase(db, progress));
  // Each single quote in the name is doubled inside the N'' literal, so the name stays one value.
  EXPECT_EQ(runner.statements, QStringList{"DBCC SHRINKDATABASE(N'O''Brien''s shop' )"});
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(ActivityLogText().contains("DBCC SHRINKDATABASE(N'O''Brien''s shop' )"));
}

TEST_F(OptimizeRunMsSqlTest, AFailingShrinkShowsTheRunnersOneBoxAndTheRunGoesOn) {
  db.database = QStringLiteral("shop");
  runner.QueueError(QStringLiteral("[ODBC] no rights"));
  // An empty progress object is passed, so the run must work with no callbacks set.
  EXPECT_TRUE(OptimizeDatabase(db, {})) << "not stopped: the next connection follows";
  EXPECT_EQ(Shown().size(), 1);
  EXPECT_TRUE(ActivityLogText().contains("no rights"));
}

TEST(OptimizeTableSqlTest, TheTableIsQuotedForItsEngine) {
  TDb mySql;
  mySql.driverId = QStringLiteral("MySQL");
  // A backtick inside the name is doubled within the enclosing backticks.
  EXPECT_EQ(OptimizeTableSql(mySql, QStringLiteral("we`ird")), "ALTER TABLE `we``ird` FORCE");
}
} // namespace
