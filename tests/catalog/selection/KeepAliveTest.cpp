#include "catalog/selection/KeepAlive.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/TRecordingSqlRunner.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(KeepAliveTest, PingsOnlyWhenTheConditionHoldsAndSwallowsErrors) {
  TRecordingSqlRunner runner(QStringLiteral("SQLITE"));
  TKeepAlive keepAlive;
  keepAlive.SetRunner(&runner);
  EXPECT_EQ(keepAlive.Timer()->interval(), 20000);
  EXPECT_FALSE(keepAlive.Ping());  // no condition: nothing is sent
  bool shown = false;
  keepAlive.SetCondition([&shown] { return shown; });
  EXPECT_FALSE(keepAlive.Ping());
  EXPECT_TRUE(runner.statements.isEmpty());

  shown = true;
  Log().Reset();
  keepAlive.Start();
  runner.QueueRows({QStringLiteral("1")}, {{QStringLiteral("1")}});
  EXPECT_TRUE(keepAlive.Ping());
  EXPECT_EQ(runner.statements, QStringList({QStringLiteral("select 1")}));
  EXPECT_FALSE(Log().Visible());  // the keep-alive writes nothing into the activity log
  EXPECT_TRUE(keepAlive.Running());    // restarted after the step

  runner.QueueError(QStringLiteral("server has gone away"));
  EXPECT_FALSE(keepAlive.Ping());      // swallowed: no box, no exception
  EXPECT_TRUE(keepAlive.Running());
  keepAlive.Stop();
  EXPECT_FALSE(keepAlive.Running());
}
