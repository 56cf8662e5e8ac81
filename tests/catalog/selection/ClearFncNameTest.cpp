// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ClearFncName.h"

#include <gtest/gtest.h>

namespace {
TEST(ClearFncNameTest, ANameEndsBeforeItsFirstMark) {
  // The name is the text before the first ˇ; without one the text comes back whole, and a leading
  // ˇ gives an empty name.
  EXPECT_EQ(GetClearFncName(QString::fromUtf8("p_logˇ12ˇx")), QStringLiteral("p_log"));
  EXPECT_EQ(GetClearFncName(QStringLiteral("p_log")), QStringLiteral("p_log"));
  EXPECT_EQ(GetClearFncName(QString::fromUtf8("ˇx")), QString());
}
} // namespace
