// SPDX-License-Identifier: GPL-3.0-or-later
// The "Statistics" page of a table on real engines: its controls follow the table's date
// columns, "execute" writes and opens the page, and the timer rewrites it every eleventh step
// without opening it.
#include "ui/main/TStatisticsPage.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/ConnectionFolder.h"
#include "catalog/LiveSql.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDesktop.h"

#include <QComboBox>
#include <QFile>
#include <QProgressBar>

namespace {
QStringList ComboItems(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

class TStatisticsPageTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    auto d = std::make_unique<TScriptedDesktop>();
    desktop = d.get();
    Platform().setDesktop(std::move(d));
  }
  void ControlsFollowTheDateColumnsAndTheTimerRewrites(TDb& db);

  TStatisticsPage page;
  TScriptedDesktop* desktop = nullptr;
};

void TStatisticsPageTest::ControlsFollowTheDateColumnsAndTheTimerRewrites(TDb& db) {
  RunOrFail(db, QStringLiteral("CREATE TABLE ev (id INT, d DATE, at DATETIME)"));
  RunOrFail(db, QStringLiteral("CREATE TABLE plain (id INT, name VARCHAR(10))"));
  RunOrFail(db, QStringLiteral("INSERT INTO ev VALUES (1, '2024-03-10', '2024-03-10 12:00:00')"));
  ASSERT_TRUE(db.GetTables());
  page.SetDbHook([&db] { return &db; });

  page.Statistics(db, *db.GetTableByName(QStringLiteral("plain")));
  EXPECT_TRUE(page.Controls()->isHidden());
  EXPECT_TRUE(page.StatisticsRegenerate().file.isEmpty());

  page.Statistics(db, *db.GetTableByName(QStringLiteral("ev")));
  EXPECT_FALSE(page.Controls()->isHidden());
  EXPECT_TRUE(page.YCombo()->isHidden());
  EXPECT_EQ(ComboItems(page.XCombo()), QStringList({"d", "at"}));
  EXPECT_EQ(ComboItems(page.YCombo()), QStringList({"COUNT(*)", "SUM(" + db.fCol("id") + ")"}));
  EXPECT_EQ(page.PeriodCombo()->count(), 3);
  EXPECT_EQ(page.PeriodCombo()->currentText(), QStringLiteral("after days"));
  // Choosing the date-time column offers six periods, "after days" chosen; nothing runs.
  page.XCombo()->setCurrentIndex(1);
  emit page.XCombo()->activated(1);
  EXPECT_EQ(page.PeriodCombo()->count(), 6);
  EXPECT_EQ(page.PeriodCombo()->currentText(), QStringLiteral("after days"));
  EXPECT_TRUE(desktop->opened.isEmpty());

  // Choosing a period runs "execute": the page is written and opened.
  const QString file = ConnectionFile(db.id, QStringLiteral("ev"), QStringLiteral(".html"));
  page.PeriodCombo()->setCurrentIndex(3);
  emit page.PeriodCombo()->activated(3);
  EXPECT_EQ(desktop->opened, QStringList({file}));
  ASSERT_TRUE(QFile::remove(file));

  page.SetCurrent(true);
  EXPECT_TRUE(page.TimerRunning());
  for (int step = 1; step <= 10; ++step) {
    page.TimerStep();
    EXPECT_EQ(page.Progress()->value(), step);
  }
  EXPECT_FALSE(QFile::exists(file));
  page.TimerStep();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(page.Progress()->value(), 0);
  EXPECT_TRUE(page.TimerRunning());
  EXPECT_EQ(desktop->opened.size(), 1);  // rewritten, not opened again

  page.Button13Click();  // "stop"
  EXPECT_FALSE(page.TimerRunning());
  page.SetCurrent(true);
  EXPECT_TRUE(page.TimerRunning());
  page.SetCurrent(false);
  EXPECT_FALSE(page.TimerRunning());
}

KESTREL_SQLITE_AND_MARIADB_TEST(TStatisticsPageTest, ControlsFollowTheDateColumnsAndTheTimerRewrites)
}  // namespace
