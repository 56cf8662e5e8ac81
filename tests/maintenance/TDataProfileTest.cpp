// SPDX-License-Identifier: GPL-3.0-or-later
// The watch's ticks against a scripted query: a cancelled query ends the watch with one line,
// a tick waits its turn while another statement runs, and the window stops its timer.
#include "foundation/sql/StatementWait.h"
#include "maintenance/TDataProfile.h"
#include "maintenance/widgets/TDataProfiler.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {
// Scripted watch data: `rerun` hands back whatever `next` holds at the moment it is called, and
// the other callbacks return fixed values. The lambdas capture `this`, so the struct must outlive
// every `TWatchedData` made from it.
struct TScriptedWatch {
  TWatchedRun next;
  int runs = 0;
  TStringGrid grid{2, 2};
  TWatchedData Data() {
    TWatchedData data;
    // Each call is counted, so a test can tell which ticks actually ran the query. Because `next`
    // is read at call time, setting it between ticks scripts the outcome of the next run.
    data.rerun = [this] {
      ++runs;
      return next;
    };
    data.rowCount = [] { return qint64(1); };
    data.rowsText = [] { return QStringLiteral("1"); };
    // Returns a pointer to the member grid, not a copy, so the pointer stays valid as long as the
    // watch does.
    data.grid = [this]() -> const TStringGrid* { return &grid; };
    return data;
  }
};

TEST(TDataProfileTest, ACancelledQueryEndsTheWatchWithOneLineAndABusyConnectionSkipsATick) {
  TScriptedWatch watch;
  TDataProfile profile(watch.Data());
  profile.Activate();
  {
    // While this scope lives a statement counts as running, so the tick is skipped without calling
    // `rerun`. The scope ends at the closing brace, before the next tick.
    const TStatementRunningScope running;
    EXPECT_EQ(profile.Tick(), TProfileTick::Skipped);
  }
  EXPECT_EQ(watch.runs, 1) << "only the activation ran";
  // A true second field marks the run as cancelled, which ends the watch on this tick.
  watch.next = {QStringLiteral("Cancelled after 1.2 s"), true};
  EXPECT_EQ(profile.Tick(), TProfileTick::Cancelled);
  ASSERT_EQ(profile.Memo().size(), 1);
  EXPECT_TRUE(profile.Memo()[0].endsWith(" | " + WatchCancelledText()));
  EXPECT_EQ(profile.Samples(TSampleUnit::Seconds).RowCount(), 1) << "no sample";
}

TEST(TDataProfileTest, TheWindowWatchesOnUntilTheQueryIsCancelled) {
  TScriptedWatch watch;
  TDataProfiler profiler;
  auto panel = std::make_unique<QWidget>();
  // The hook detaches the panel, so the check after `ShowPanel` proves that the window gave the
  // panel back when it closed.
  profiler.restorePanel = [&panel] { panel->setParent(nullptr); };
  auto dialogs = std::make_unique<TScriptedDialogs>();
  // The handler runs in place of the modal window's own event loop, so every step of this test
  // happens inside it. Returning 0 ends the modal show.
  dialogs->handlers.emplace_back([&](QObject*) {
    profiler.Activate();
    EXPECT_TRUE(profiler.Watching());
    profiler.Timer1Timer();
    EXPECT_TRUE(profiler.Watching()) << "a good tick goes on";
    // A false second field is a failure rather than a cancellation, so the watch must keep
    // running.
    watch.next = {QStringLiteral("[MySQL] gone away"), false};
    profiler.Timer1Timer();
    EXPECT_TRUE(profiler.Watching()) << "a failing tick goes on";
    watch.next = {QStringLiteral("Cancelled after 1.2 s"), true};
    profiler.Timer1Timer();
    EXPECT_FALSE(profiler.Watching());
    EXPECT_TRUE(profiler.Memo()->toPlainText().endsWith(WatchCancelledText()));
    return 0;
  });
  Platform().setDialogs(std::move(dialogs));
  // The window is shown through the platform dialogs set above, which calls the handler. When
  // `ShowPanel` returns, the panel is detached and the watch has stopped.
  profiler.ShowPanel(panel.get(), QStringLiteral("t"), watch.Data());
  EXPECT_EQ(panel->parentWidget(), nullptr);
  EXPECT_FALSE(profiler.Watching());
}
} // namespace
