// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/Numbers.h"
#include "support/TestText.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
// QLocale::setDefault applies to the whole process, and the setting stays in force after the test
// ends. So every test that depends on the decimal separator sets its own locale first.
void useSlovakLocale() { QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia)); }
void useUsLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
} // namespace

// Leading blanks are skipped, one optional sign is read, then digits are read up to the first
// non-digit, so "3.9" gives 3. A sign with no digit right after it gives 0. Both qint64 limits are
// read exactly. Twenty nines stop after eighteen digits instead of overflowing.
TEST(Numbers, VllReadsTheLeadingInteger) {
  struct { const char* text; qint64 expected; } cases[] = {
      {"42", 42},          {"  42abc", 42},   {"-5", -5},   {"  -17 ", -17}, {"+7", 7},
      {"abc", 0},          {"", 0},           {"- 5", 0},   {"12 34", 12},   {"3.9", 3},
      {"0012", 12},        {"-", 0},          {"--5", 0},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {"99999999999999999999", Q_INT64_C(999999999999999999)},  // stops before overflowing
  };
  for (const auto& c : cases) EXPECT_EQ(Vll(q(c.text)), c.expected) << c.text;
}

// The round trip includes the qint64 minimum, whose magnitude does not fit in any positive qint64.
TEST(Numbers, VllReadsWhatStgWrites) {
  const qint64 values[] = {0, 1, -1, -5, 42, -1234567, std::numeric_limits<qint64>::max(),
                           std::numeric_limits<qint64>::min()};
  for (const qint64 v : values) {
    EXPECT_EQ(Vll(Stg(v)), v) << v;
  }
  EXPECT_EQ(Stg(-5), "-5");
  EXPECT_EQ(Stg(1234567), "1234567");
}

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The integer form
// clamps 1e30 to the qint64 maximum and turns NaN into 0.
TEST(Numbers, RoundHalfEvenRoundsHalvesToEven) {
  struct { double in; double expected; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4, 2}, {2.6, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.in), c.expected) << c.in;
    EXPECT_EQ(RoundHalfEvenToInt(c.in), static_cast<qint64>(c.expected)) << c.in;
  }
  EXPECT_EQ(RoundHalfEvenToInt(1e30), std::numeric_limits<qint64>::max());
  EXPECT_EQ(RoundHalfEvenToInt(std::nan("")), 0);
}

// Digits are grouped by three from the right, with a blank between groups, and the minus sign
// stays outside the groups. The minimum qint64 is expected to be written in full.
TEST(Numbers, FormatThousandsGroupsDigitsWithBlanks) {
  struct { qint64 in; const char* expected; } cases[] = {
      {0, "0"},         {999, "999"},        {1000, "1 000"},  {1234567, "1 234 567"},
      {-123, "-123"},   {-1234, "-1 234"},   {100000, "100 000"},
      {std::numeric_limits<qint64>::min(), "-9 223 372 036 854 775 808"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.in), q(c.expected)) << c.in;
}

// The groups stay blanks, and only the decimal mark follows the locale. Binary can hold 0.125 and
// 0.375 exactly, so they are true halves and round to the even digit: 0.12 and 0.38. A value that
// rounds to zero loses its minus sign.
TEST(Numbers, FormatThousandsWithDecimalsUsesTheLocaleSeparator) {
  useUsLocale();
  EXPECT_EQ(FormatThousands(1234.5, 2), "1 234.50");
  EXPECT_EQ(FormatThousands(0.125, 2), "0.12");  // halves to even
  EXPECT_EQ(FormatThousands(0.375, 2), "0.38");
  EXPECT_EQ(FormatThousands(-0.001, 2), "0.00");
  EXPECT_EQ(FormatThousands(-1234567.891, 0), "-1 234 568");
  useSlovakLocale();
  EXPECT_EQ(FormatThousands(1234.5, 2), "1 234,50");
}

// Both decimal marks are accepted. Thousands can be grouped with blanks or with points, and
// exponents can be written as ".10^", " 10^" or "E". Reading stops at the first character that
// cannot continue the number, so "12abc" gives 12 and "1e" gives 1. A lone ",5" reads as 0.5.
TEST(Numbers, VllExtReadsBothNotations) {
  struct { const char* text; double expected; } cases[] = {
      {"1 234,5", 1234.5},   {"1.234,5", 1234.5},    {"1234.5", 1234.5},   {"-3,25", -3.25},
      {"1,5.10^5", 1.5e5},   {"1,5.10^-5", 1.5e-5},  {"1.5.10^-5", 1.5e-5}, {"2,5 10^3", 2500},
      {"1,5E3", 1500},       {"  7  ", 7},           {"12abc", 12},        {"abc", 0},
      {"", 0},               {",5", 0.5},            {"1e", 1},            {"1,000.5", 1.0005},
      {"1 234 567", 1234567},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(VllExt(q(c.text)), c.expected) << c.text;
}

// Leading zeros of the whole part are dropped. Trailing zeros after the comma are dropped too,
// along with the comma when nothing is left after it. A trailing blank is dropped. Text with an
// exponent is left exactly as it is.
TEST(Numbers, OdstranNulyTidiesCommaNumbers) {
  struct { const char* in; const char* expected; } cases[] = {
      {"007", "7"},          {"00", "0"},         {"0,500", "0,5"},  {"12,000", "12"},
      {"1200", "1200"},      {"0,0", "0"},        {"12,30 ", "12,3"}, {"1,50E+005", "1,50E+005"},
      {"1,50.10^5", "1,50.10^5"}, {"", ""},      {"0", "0"},        {"5,", "5"},
      {"1 000,000 000", "1 000"},
  };
  for (const auto& c : cases) EXPECT_EQ(OdstranNuly(q(c.in)), q(c.expected)) << c.in;
}

TEST(Numbers, ExtendedToStrUnderADecimalCommaLocale) {
  useSlovakLocale();
  struct { int places; double x; const char* expected; } cases[] = {
      {2, 1234.5, "1 234,5"},        {2, 1234.567, "1 234,57"},     {2, 0, "0"},
      {0, 1234567, "1 234 567"},     {2, -1234.5, "-1 234,5"},      {2, -123, "-123"},
      {20, 0.1, "0,1"},              {20, 0.1 + 0.2, "0,3"},        {4, 0.123456, "0,123 5"},
      {2, 0.01, "0,01"},             {2, 1e15, "1 000 000 000 000 000"},
      {20, 1234.5, "1 234,5"},       {3, 999.9996, "1 000"},        {2, 12.345, "12,35"},
      // Scientific forms: beyond 10^15 and below 0.01.
      {2, 1.5e17, "1,5.10^17"},      {2, 0.000015, "1,5.10^-5"},    {2, -0.000015, "-1,5.10^-5"},
      {2, 0.005, "5.10^-3"},         {2, 1.23456789e20, "1,234 567 89.10^20"},
      {2, 1e100, "1.10^100"},        {2, 2.5e-300, "2,5.10^-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtendedToStr(c.places, c.x), q(c.expected)) << c.x << " / " << c.places;
  EXPECT_EQ(StgExt(1234.5), "1 234,5");
  EXPECT_EQ(StgExt(-0.25), "-0,25");
}

// Under a decimal-point locale the same text is written with the locale's point: the digit
// groups stay blanks and the exponent marker stays ".10^".
TEST(Numbers, ExtendedToStrUnderADecimalPointLocale) {
  // Only the decimal mark changes, so a scientific value carries two points, as in "1.5.10^-5".
  useUsLocale();
  struct { int places; double x; const char* expected; } cases[] = {
      {2, 1234.5, "1 234.5"},  {2, 1234567.25, "1 234 567.25"}, {2, 0.000015, "1.5.10^-5"},
      {2, 1.5e17, "1.5.10^17"}, {0, 1000, "1 000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtendedToStr(c.places, c.x), q(c.expected)) << c.x;
}

// Each value must read back within a relative error of 1e-12 under both locales. 1e15 sits at the
// edge of the plain notation.
TEST(Numbers, ExtendedToStrReadsBackWithVllExt) {
  for (const auto& locale : {QLocale(QLocale::Slovak, QLocale::Slovakia), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    QLocale::setDefault(locale);
    for (const double x : {1234.5, -98765.4321, 0.25, 1.5e17, 1.5e-5, -2.75e-7, 1e15}) {
      EXPECT_NEAR(VllExt(StgExt(x)), x, std::fabs(x) * 1e-12) << x << " as " << StgExt(x).toStdString();
    }
  }
}

// The first argument is the text written for bytes. Each unit is 1024 of the unit below, and a
// size stays in its unit up to 1000 of it. For example, 1000 B and 1024000 (1000 KB) stay as they
// are, while 1001 and 1024001 move up a unit. TB is the largest unit, so 2000 TB stays in TB.
TEST(Numbers, StgVelkostSuboruUnderADecimalCommaLocale) {
  useSlovakLocale();
  const qint64 KB = 1024;
  struct { qint64 size; const char* expected; } cases[] = {
      {0, "0 B"},                    {512, "512 B"},             {1000, "1000 B"},
      {1001, "0,97 KB"},             {1023, "0,99 KB"},          {1024, "1,00 KB"},
      {1536, "1,50 KB"},             {2048, "2,00 KB"},          {1000000, "976,56 KB"},
      {1024000, "1000,00 KB"},       {1024001, "0,97 MB"},       {KB * KB, "1,00 MB"},
      {1530920, "1,46 MB"},          {5 * KB * KB * KB, "5,00 GB"},
      {3 * KB * KB * KB * KB, "3,00 TB"},   {2000 * KB * KB * KB * KB, "2000,00 TB"},
  };
  for (const auto& c : cases) EXPECT_EQ(StgVelkostSuboru(QStringLiteral("B"), c.size), q(c.expected)) << c.size;
  // With no text for bytes, a size under a kilobyte is written with the word shown. Larger sizes
  // still use KB.
  EXPECT_EQ(StgVelkostSuboru(QString(), 10), "10 bajtov");
  EXPECT_EQ(StgVelkostSuboru(QString(), 1536), "1,50 KB");
}

// Only the decimal mark follows the locale, and the cut-over between bytes and KB stays the same.
TEST(Numbers, StgVelkostSuboruUnderADecimalPointLocale) {
  useUsLocale();
  EXPECT_EQ(StgVelkostSuboru(QStringLiteral("B"), 1536), "1.50 KB");
  EXPECT_EQ(StgVelkostSuboru(QStringLiteral("B"), 1001), "0.97 KB");
  EXPECT_EQ(StgVelkostSuboru(QStringLiteral("B"), 512), "512 B");
}
