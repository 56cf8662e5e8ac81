// SPDX-License-Identifier: GPL-3.0-or-later
// The data profiler watching the "Data" page's query on real databases, its ticks called
// directly on the clock seam: samples, the row-count and fingerprint logs with their beeps,
// a failing tick, and the panel that goes back to the page when the profiler closes.
#include "catalog/CatalogTestSupport.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "maintenance/TDataProfile.h"
#include "maintenance/widgets/TDataProfiler.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "ui/main/DataPageWatch.h"
#include "ui/main/TDataPage.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {
// Each test in this fixture drives a scripted clock and a scripted desktop: the clock sets which
// second each tick falls in, and the desktop counts beeps. The raw pointers are kept after
// ownership moves to Platform(), so the test can still advance the clock and read the beep count.
class DataProfilerTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    auto scriptedClock = std::make_unique<TScriptedClock>();
    clock = scriptedClock.get();
    Platform().setClock(std::move(scriptedClock));
    auto scriptedDesktop = std::make_unique<TScriptedDesktop>();
    desktop = scriptedDesktop.get();
    Platform().setDesktop(std::move(scriptedDesktop));
  }
  // Table t with `rows` rows (ids 1…), shown on a new data page.
  void Open(TDb& db, int rows) {
    Run(db, {"CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(10))"});
    for (int id = 1; id <= rows; ++id) RunOrFail(db, QStringLiteral("INSERT INTO t VALUES (%1, 'v')").arg(id));
    page = std::make_unique<TDataPage>();
    // The filter repair hook only counts its calls and returns an empty string.
    // ADroppedTableIsOneLine expects no call, so a failing tick must not try to repair the page's
    // filter.
    page->SetFilterRepair([this](const QString&, const QString&, const QString&) {
      ++repairs;
      return QString();
    });
    page->SetTable(&db, db.GetTableByName(QStringLiteral("t")));
    // The profile watches the new page's query through WatchDataPage. Each helper therefore calls
    // Open before Activate or Tick.
    profile.SetData(WatchDataPage(*page));
  }
  // This is the last row of the per-second samples. ChangesAreLogged expects it to hold the time,
  // then the record count, then two change columns.
  QStringList Seconds() { return profile.Samples(TSampleUnit::Seconds).Row(profile.Samples(TSampleUnit::Seconds).RowCount() - 1); }

  void FingerprintLimit(TDb& db) {
    // Nine rows keep the fingerprint shown with an empty memo. The tenth row hides it and logs one
    // line ending in the too-many-records text, so the limit falls between 9 and 10 rows.
    Open(db, 9);
    profile.Activate();
    EXPECT_TRUE(profile.FingerprintShown());
    EXPECT_TRUE(profile.Memo().isEmpty());
    RunOrFail(db, "INSERT INTO t VALUES (10, 'v')");
    profile.Activate();
    EXPECT_FALSE(profile.FingerprintShown());
    ASSERT_EQ(profile.Memo().size(), 1);
    EXPECT_TRUE(profile.Memo()[0].endsWith(" | " + TooManyRecordsText()));
    // Past the limit a tick still samples: the count column reads 10, but no hash line is logged.
    EXPECT_EQ(profile.Tick(), TProfileTick::Sampled);
    EXPECT_TRUE(profile.MemoChange().isEmpty());
    EXPECT_EQ(Seconds()[1], "10");
  }

  void ChangesAreLogged(TDb& db) {
    Open(db, 3);
    // The first tick logs one "Records" line and one "Hash of results" line.
    profile.Activate();
    EXPECT_EQ(profile.Tick(), TProfileTick::Sampled);
    ASSERT_EQ(profile.Memo().size(), 1);
    EXPECT_TRUE(profile.Memo()[0].contains(" | Records: ")) << profile.Memo()[0].toStdString();
    EXPECT_EQ(profile.MemoChange().size(), 1);
    EXPECT_TRUE(profile.MemoChange()[0].contains(" | Hash of results: "));
    const int beeps = desktop->beeps;
    // A second tick at the same scripted time adds no memo line and no beep, because neither the
    // count nor the hash changed.
    EXPECT_EQ(profile.Tick(), TProfileTick::Sampled);
    EXPECT_EQ(profile.Samples(TSampleUnit::Seconds).RowCount(), 2) << "two ticks in one second: one sample";
    EXPECT_EQ(profile.Memo().size(), 1);
    EXPECT_EQ(desktop->beeps, beeps) << "nothing changed";

    // One second later, an inserted row changes both the count and the hash. That gives one new
    // line in each log and two beeps, one for each change.
    clock->advanceMs(1000);
    RunOrFail(db, "INSERT INTO t VALUES (4, 'v')");
    EXPECT_EQ(profile.Tick(), TProfileTick::Sampled);
    EXPECT_EQ(Seconds(), (QStringList{"10:20:31", "4", "+1", "+1"}));
    ASSERT_EQ(profile.Memo().size(), 2);
    EXPECT_EQ(profile.Memo()[1], "10:20:31 | Records: " + page->dataMaster().RowsText());
    EXPECT_EQ(profile.MemoChange().size(), 2);
    EXPECT_EQ(desktop->beeps, beeps + 2);

    clock->advanceMs(1000);
    // An update keeps the count at 4 but changes the hash. Only MemoChange grows, with a single
    // beep.
    RunOrFail(db, "UPDATE t SET v = 'w' WHERE id = 2");
    EXPECT_EQ(profile.Tick(), TProfileTick::Sampled);
    EXPECT_EQ(profile.Memo().size(), 2) << "the same count";
    ASSERT_EQ(profile.MemoChange().size(), 3);
    EXPECT_NE(profile.MemoChange()[2], profile.MemoChange()[1]);
    EXPECT_EQ(desktop->beeps, beeps + 3);
  }

  void ADroppedTableIsOneLine(TDb& db) {
    Open(db, 2);
    profile.Activate();
    ASSERT_EQ(profile.Tick(), TProfileTick::Sampled);
    // Dropping the table makes every later tick fail. Two failures a second apart collapse into
    // one memo line whose time is renewed to the later tick.
    RunOrFail(db, "DROP TABLE t");
    clock->advanceMs(1000);
    EXPECT_EQ(profile.Tick(), TProfileTick::Failed);
    clock->advanceMs(1000);
    EXPECT_EQ(profile.Tick(), TProfileTick::Failed);
    ASSERT_EQ(profile.Memo().size(), 2) << profile.Memo().join('\n').toStdString();
    EXPECT_TRUE(profile.Memo()[1].startsWith("10:20:32 | ")) << "the repeat renewed the time";
    // A failure adds no sample row and no hash line, shows no message box and calls no filter
    // repair.
    EXPECT_EQ(profile.Samples(TSampleUnit::Seconds).RowCount(), 2) << "no sample for a failure";
    EXPECT_EQ(profile.MemoChange().size(), 1) << "no hash";
    EXPECT_TRUE(boxes->shown.isEmpty());
    EXPECT_EQ(repairs, 0);
  }

  TScriptedClock* clock = nullptr;
  TScriptedDesktop* desktop = nullptr;
  std::unique_ptr<TDataPage> page;
  TDataProfile profile;
  int repairs = 0;
};

KESTREL_SQLITE_AND_MARIADB_TEST(DataProfilerTest, FingerprintLimit)
KESTREL_SQLITE_AND_MARIADB_TEST(DataProfilerTest, ChangesAreLogged)
KESTREL_SQLITE_AND_MARIADB_TEST(DataProfilerTest, ADroppedTableIsOneLine)

TEST_F(DataProfilerTest, ThePanelIsShownDisabledAndGoesBackEditable) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath("p.db"));
  Open(*db, 2);
  QWidget* panel = page->DataPanel();
  TDataProfiler profiler;
  // restorePanel hands the panel back to the page. The checks after ShowPanel depend on it to find
  // the panel parented to the page and enabled again.
  profiler.restorePanel = [this] { page->RestoreDataPanel(); };
  auto dialogs = std::make_unique<TScriptedDialogs>();
  TScriptedDialogs* shown = dialogs.get();
  // This handler runs while ShowPanel's dialog is up. It sees the panel moved into the profiler's
  // holder and disabled, the title taken from the table name and "Minutes" current. Timer1Timer is
  // called directly in place of a timer tick.
  dialogs->handlers.emplace_back([&](QObject*) {
    EXPECT_EQ(panel->parentWidget(), profiler.DataHolder());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(profiler.windowTitle(), "t");
    EXPECT_EQ(profiler.Pages()->tabText(profiler.Pages()->currentIndex()), "Minutes");
    profiler.Activate();
    EXPECT_TRUE(profiler.Watching());
    profiler.Timer1Timer();
    EXPECT_TRUE(profiler.Memo()->toPlainText().contains("Records: "));
    EXPECT_TRUE(profiler.MemoChange()->toPlainText().contains("Hash of results: "));
    return 0;
  });
  Platform().setDialogs(std::move(dialogs));
  // Once ShowPanel returns, exactly one "DataProfiler" dialog has been shown, the panel is back on
  // the page, and watching has stopped.
  profiler.ShowPanel(panel, page->dataMaster().TableName(), WatchDataPage(*page));
  EXPECT_EQ(shown->dialogsShown, QStringList{"DataProfiler"});
  EXPECT_EQ(panel->parentWidget(), page.get());
  EXPECT_TRUE(panel->isEnabled());
  EXPECT_FALSE(profiler.Watching());
  EXPECT_FALSE(profiler.HoldsPanel());
}
} // namespace
