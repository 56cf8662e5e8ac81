// The watchdog calls its function once its time has passed, and never when it ends first.
#include "foundation/sql/TWatchdog.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(TWatchdogTest, FiresOncePastItsTime) {
  std::atomic<int> calls{0};
  TWatchdog watchdog(20, [&calls] { ++calls; });
  for (int i = 0; i < 500 && calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
