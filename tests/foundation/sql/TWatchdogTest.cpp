// SPDX-License-Identifier: GPL-3.0-or-later
// The watchdog calls its function once its time has passed, and never when it ends first.
#include "foundation/sql/TWatchdog.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <gtest/gtest.h>

TEST(TWatchdogTest, FiresOncePastItsTime) {
  std::atomic<int> calls{0};
  TWatchdog watchdog(20, [&calls] { ++calls; });
  EXPECT_TRUE(WaitUntil([&calls] { return calls > 0; }));
  EXPECT_EQ(calls.load(), 1);
  EXPECT_TRUE(watchdog.Fired());
}

TEST(TWatchdogTest, EndingBeforeItsTimeCallsNothing) {
  std::atomic<int> calls{0};
  {
    TWatchdog watchdog(60000, [&calls] { ++calls; });
    EXPECT_FALSE(watchdog.Fired());
  }
  EXPECT_EQ(calls.load(), 0);
}
