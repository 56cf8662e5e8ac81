// SPDX-License-Identifier: GPL-3.0-or-later
// Colour texts of the program's files.
#include "data/ColorText.h"

#include <gtest/gtest.h>

namespace {
// Named colours are written by name and other values as "$" plus eight hex digits. Each text must
// read back to the same value.
TEST(ColorTextTest, WrittenForms) {
  const std::pair<TColor, const char*> cases[] = {
      {clRed, "clRed"},           {clBlue, "clBlue"},       {clMoneyGreen, "clMoneyGreen"},
      {clSilver, "clSilver"},     {clNone, "clNone"},       {clDefault, "clDefault"},
      {clWindowText, "clWindowText"}, {clInfoBk, "clInfoBk"}, {clGradientInactiveCaption, "clGradientInactiveCaption"},
      {0x00123456, "$00123456"},  {0x000000FE, "$000000FE"}, {0x00ABCDEF, "$00ABCDEF"},
  };
  for (const auto& [color, text] : cases) {
    EXPECT_EQ(ColorToString(color), QString::fromUtf8(text));
    EXPECT_EQ(StringToColor(QString::fromUtf8(text)), color) << text;
  }
}

// Reading accepts names in any case, the aliases clLtGray and clDkGray, "$" hex, "0x" hex, and
// decimal numbers including negative ones. It refuses empty text, unknown names, a bare "$", hex
// too long or with non-hex digits, and digits followed by letters.
TEST(ColorTextTest, ReadForms) {
  const std::pair<const char*, std::optional<TColor>> cases[] = {
      {"CLRED", clRed},       {"clLtGray", clSilver}, {"clDkGray", clGray},  {"$ff", 0xFFu},
      {"0x00FF00", clLime},   {"255", clRed},         {"-16777208", clWindowText},
      {"", std::nullopt},     {"red", std::nullopt},  {"$", std::nullopt},  {"$1234567890", std::nullopt},
      {"$GG", std::nullopt},  {"12abc", std::nullopt},
  };
  for (const auto& [text, color] : cases) EXPECT_EQ(StringToColor(QString::fromUtf8(text)), color) << text;
}

// The value is stored as 0x00BBGGRR, so 0x00123456 gives red 0x56, green 0x34 and blue 0x12.
// clNone becomes fully transparent, clDefault an invalid QColor, and a system colour such as
// clWindowText a valid colour.
TEST(ColorTextTest, DrawingColours) {
  EXPECT_EQ(ColorToQColor(0x00123456), QColor(0x56, 0x34, 0x12));  // red in the low byte
  EXPECT_EQ(QColorToColor(QColor(0x56, 0x34, 0x12)), 0x00123456u);
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
  EXPECT_FALSE(ColorToQColor(clDefault).isValid());
  EXPECT_TRUE(ColorToQColor(clWindowText).isValid());
  EXPECT_EQ(StandardAndExtendedColors().size(), 20);
}
} // namespace
