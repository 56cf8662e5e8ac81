// SPDX-License-Identifier: GPL-3.0-or-later
// The colour options and their defaults.
#include "data/TOptColor.h"

#include <gtest/gtest.h>

namespace {
TEST(TOptColorTest, FiveOptionsInOrderWithTheirDefaults) {
  // Init fills listOptColor with the five options in this order and sets their defaults.
  TOptColor::Init();
  ASSERT_EQ(listOptColor.size(), 5u);
  struct Expected {
    TOptColor* option;
    const char* parent;
    const char* name;
    bool text;
    TColor color;
  };
  const Expected expected[] = {
      {OptColorDataNum, "Data (text)", "Number", true, 0xFF0000},
      {OptColorDataDate, "Data (text)", "Date", true, 0x0000FF},
      {OptColorDataText, "Data (text)", "Text", true, clWindowText},
      {OptColorDataSelectedRow, "Data (background)", "Selected row", false, clGradientInactiveCaption},
      {OptColorDataSameValue, "Data (background)", "Same value", false, clInfoBk},
  };
  for (size_t i = 0; i < 5; ++i) {
    const Expected& e = expected[i];
    ASSERT_EQ(listOptColor[i].get(), e.option) << i;
    EXPECT_EQ(e.option->Parent, QString::fromUtf8(e.parent));
    EXPECT_EQ(e.option->Name, QString::fromUtf8(e.name));
    EXPECT_EQ(e.option->AvailableText, e.text);
    // Text options have only a text colour; background options have only a background colour.
    EXPECT_EQ(e.option->AvailableBackground, !e.text);
    EXPECT_EQ(e.option->Color, e.color) << e.name;
  }
  OptColorDataNum->Color = clGreen;
  TOptColor::Init();  // a new run starts from the defaults
  // The Number default 0xFF0000 is checked here as clBlue, so Init put back the default after the
  // change to clGreen.
  EXPECT_EQ(OptColorDataNum->Color, clBlue);
}
} // namespace
