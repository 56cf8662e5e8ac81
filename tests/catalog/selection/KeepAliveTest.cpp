// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/KeepAlive.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/TRecordingSqlRunner.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(KeepAliveTest, PingsOnlyWhenTheConditionHoldsAndSwallowsErrors) {
  TRecordingSqlRunner runner(TEngine::Sqlite);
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

TEST(KeepAliveTest, SkipsItsTurnWhileAnotherStatementRuns) {
  TRecordingSqlRunner runner(TEngine::MySql);
  TKeepAlive keepAlive;
  keepAlive.SetRunner(&runner);
  keepAlive.SetCondition([] { return true; });
  // The keep-alive's timer fires while the user's statement is running.
  bool pingedDuring = true;
  runner.responder = [&](const QString& statement) {
    if (statement.startsWith(QLatin1String("SELECT SLEEP"))) pingedDuring = keepAlive.Ping();
    return TCannedReply::Table({QStringLiteral("x")}, {{QStringLiteral("0")}});
  };
  runner.SetText(QStringLiteral("SELECT SLEEP(2)"));
  runner.Open();
  EXPECT_FALSE(pingedDuring);
  EXPECT_EQ(runner.statements, QStringList({QStringLiteral("SELECT SLEEP(2)")}));
  // Its next turn, with nothing running, pings.
  EXPECT_TRUE(keepAlive.Ping());
  EXPECT_EQ(runner.statements, QStringList({QStringLiteral("SELECT SLEEP(2)"), QStringLiteral("select 1")}));
}
