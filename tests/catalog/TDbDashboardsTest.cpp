// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the dashboards list on a recorded MS SQL catalog: the statement as it is sent, a
// failure logged without a box and tried again on the next request.
#include "CatalogTestSupport.h"

namespace {
class TDbDashboardsTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    db.tables = std::make_unique<TTableList>();
    db.tables->push_back(std::make_unique<TTable>(1, QString(), 0, 0, QString(), kDashboardsTable));
  }
};

TEST_F(TDbDashboardsTest, AFailedLoadIsLoggedAndTriedAgain) {
  const QString statement = QStringLiteral("SELECT \r\n [sql], [name]\r\n from [_dashboards]");
  runner.QueueError(QStringLiteral("Invalid column name 'sql'."));
  EXPECT_EQ(db.GetDashboards(), nullptr);
  EXPECT_EQ(runner.statements, QStringList({statement}));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("Invalid column name 'sql'."))) << ActivityLogText().toStdString();
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("from [_dashboards]")));
  EXPECT_TRUE(Shown().isEmpty());

  runner.QueueRows({"sql", "name"}, {{"SELECT 1", "one"}, {"SELECT 2", "two"}});
  const TDashboardList* list = db.GetDashboards();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1]->Name, QStringLiteral("two"));
  EXPECT_EQ((*list)[1]->sql, QStringLiteral("SELECT 2"));
  EXPECT_EQ(db.GetDashboards(), list);
  EXPECT_EQ(runner.statements.size(), 2);
}
}  // namespace
