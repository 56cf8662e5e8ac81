// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/Dates.h"
#include "support/TestText.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Every test here sees the same "now": 14 July 2031, 08:09:10.123.
class Dates : public ::testing::Test {
protected:
  // Installs a scripted clock fixed at the moment named above, so that every case gets the same
  // "now". After the move, Platform holds the clock and the test keeps no pointer to it. Because
  // of this clock, a date typed without a year is read as 2031, and Actual reads 8 hours, 9
  // minutes, 10 seconds and 123 ms.
  void SetUp() override {
    auto clock = std::make_unique<TScriptedClock>();
    clock->current = QDateTime(QDate(2031, 7, 14), QTime(8, 9, 10, 123));
    Platform().setClock(std::move(clock));
  }
};
} // namespace

// The zero date, 30 December 1899 and an invalid QDate are all written as "0000-00-00". A
// QDateTime keeps only its date, so 23:59 on 31 December stays on the 31st.
TEST_F(Dates, DateTimeToSqlDate) {
  EXPECT_EQ(DateTimeToSqlDate(QDate(2024, 1, 5)), "2024-01-05");
  EXPECT_EQ(DateTimeToSqlDate(QDate(5, 3, 7)), "5-03-07");  // the year is not padded
  EXPECT_EQ(DateTimeToSqlDate(ZeroDate()), "0000-00-00");
  EXPECT_EQ(DateTimeToSqlDate(QDate(1899, 12, 30)), "0000-00-00");
  EXPECT_EQ(DateTimeToSqlDate(QDate()), "0000-00-00");
  EXPECT_EQ(DateTimeToSqlDate(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), "2024-12-31");
}

// Milliseconds are written as three digits only when they are not zero. For example, 7 ms becomes
// ".007", and a whole second ends at ":30".
TEST_F(Dates, DateTimeToSqlDateTimeMsWritesMillisecondsOnlyWhenThereAreAny) {
  EXPECT_EQ(DateTimeToSqlDateTimeMs(QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30))), "2024-01-05 10:20:30");
  EXPECT_EQ(DateTimeToSqlDateTimeMs(QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30, 7))), "2024-01-05 10:20:30.007");
  EXPECT_EQ(DateTimeToSqlDateTimeMs(QDateTime(QDate(2024, 1, 5), QTime(0, 0, 0, 999))), "2024-01-05 00:00:00.999");
}

// Days come first. A two-digit year such as 24 means 2024. Parts that are out of range carry
// forward: day 32 of January becomes 1 February, and month 13 of 2024 becomes January 2025. A zero
// day and month ("0.0.2024") read as 1 January. A time after the date never changes the year, and
// an impossible day gives the zero date.
TEST_F(Dates, StrToDatumReadsDayFirstDates) {
  struct { const char* text; QDate expected; } cases[] = {
      {"5.1.2024", QDate(2024, 1, 5)},       {"5. 1. 2024", QDate(2024, 1, 5)},
      {"05.01.2024", QDate(2024, 1, 5)},     {"5.1.24", QDate(2024, 1, 5)},
      {"5.1.", QDate(2031, 1, 5)},           // no year: the current one
      {"5.1", QDate(2031, 1, 5)},            {"15.6", QDate(2031, 6, 15)},
      {"5.1. ", QDate(2031, 1, 5)},
      {"31.12.1999", QDate(1999, 12, 31)},   {"0.0.2024", QDate(2024, 1, 1)},
      {"32.1.2024", QDate(2024, 2, 1)},      {"29.2.2023", QDate(2023, 3, 1)},
      {"29.2.2024", QDate(2024, 2, 29)},     {"5.13.2024", QDate(2025, 1, 5)},
      {"5.1.2024 10:20:30", QDate(2024, 1, 5)},
      // A time of hours and minutes does not turn the year into the current one.
      {"5.1.2024 10:20", QDate(2024, 1, 5)}, {"5.1.2024 9:05", QDate(2024, 1, 5)},
      {"5.1. 10:20", QDate(2031, 1, 5)},
      {"29.2.1900", ZeroDate()},             // no such day
  };
  for (const auto& c : cases) EXPECT_EQ(StrToDatum(q(c.text)), c.expected) << c.text;
}

// Each case checks how DateDatum carries its parts. Years 0 to 49 map to 20xx, 50 to 99 map to
// 19xx, and 100 stays as year 100. Day 100 of January 2024 passes 31 + 29 + 31 = 91 days, which
// leaves April 9. Month 0 and month -1 step back into 2023, and day 0 of March is 29 February. Far
// too many days, or a huge year, give the zero date.
TEST_F(Dates, DateDatumCarriesOutOfRangeParts) {
  struct { int d, m, y; QDate expected; } cases[] = {
      {5, 1, 2024, QDate(2024, 1, 5)},   {5, 1, 24, QDate(2024, 1, 5)},    {5, 1, 49, QDate(2049, 1, 5)},
      {5, 1, 50, QDate(1950, 1, 5)},     {5, 1, 99, QDate(1999, 1, 5)},    {5, 1, 100, QDate(100, 1, 5)},
      {31, 4, 2024, QDate(2024, 5, 1)},  {30, 2, 2024, QDate(2024, 3, 1)}, {29, 2, 2023, QDate(2023, 3, 1)},
      {30, 2, 2023, QDate(2023, 3, 2)},  {32, 12, 2024, QDate(2025, 1, 1)}, {100, 1, 2024, QDate(2024, 4, 9)},
      {5, 13, 2024, QDate(2025, 1, 5)},  {5, 25, 2024, QDate(2026, 1, 5)}, {5, 0, 2024, QDate(2023, 12, 5)},
      {5, -1, 2024, QDate(2023, 11, 5)}, {0, 3, 2024, QDate(2024, 2, 29)}, {0, 1, 2024, QDate(2023, 12, 31)},
      {29, 2, 1900, ZeroDate()},         // February of 1900 counts 29 days, yet there is no 29th
      {5000, 1, 2024, ZeroDate()},       // more carrying than the passes allow
      {1, 1, 2000000000, ZeroDate()},
  };
  for (const auto& c : cases) EXPECT_EQ(DateDatum(c.d, c.m, c.y), c.expected) << c.d << "." << c.m << "." << c.y;
}

// Day-first text is turned into SQL order, while ISO text and an empty string pass through as they
// are. A time is kept as typed, so "9:05" is not padded. Blanks around the text and doubled blanks
// inside it are reduced to one. Unlike DateDatum, a trailing "99" gives 2099.
TEST_F(Dates, StrDateToSqlDate) {
  struct { const char* text; const char* expected; } cases[] = {
      {"5.1.2024 10:20:30", "2024-01-05 10:20:30"}, {"5.1.2024", "2024-01-05"},
      {"2024-01-05", "2024-01-05"},                  {"2024-01-05 10:20", "2024-01-05 10:20"},
      {"", ""},                                      {"31.12.99", "2099-12-31"},
      {"5.1.2024 9:05", "2024-01-05 9:05"},          {"5.1.", "2031-01-05"},
      {"29.2.1900", "0000-00-00"},                   {" 5.1.2024  10:20:30 ", "2024-01-05 10:20:30"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrDateToSqlDate(q(c.text)), q(c.expected)) << c.text;
}

// Seconds are counted from midnight: 10:20:30 gives 10*3600 + 20*60 + 30 = 37230. A time without
// seconds counts them as 0. A date without a time gives 0, and the date part in front of a time is
// skipped.
TEST_F(Dates, TimeToSecondsReadsTheTimeOfADateTime) {
  QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
  struct { const char* text; int expected; } cases[] = {
      {"10:20:30", 37230},          {"1:02:03", 3723},            {"10:20", 37200},
      {"00:00:00", 0},              {"23:59:59", 86399},          {"5.1.2024 10:20:30", 37230},
      {"2024-01-05 10:20:30", 37230}, {" 10:20:30 ", 37230},      {"5.1.2024", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeToSeconds(q(c.text)), c.expected) << c.text;
  // Text that is empty, not a time, or has an hour or minute out of range (25 h, 61 min) throws
  // std::invalid_argument and is never read as 0.
  for (const char* bad : {"abc", "", "25:00:00", "10:61"}) EXPECT_THROW(TimeToSeconds(q(bad)), std::invalid_argument) << bad;
}

// Each part of the clock can be asked for by a short code or by a longer word, matched without
// regard to case. Asking with nothing also returns the year.
TEST_F(Dates, ActualReadsTheClock) {
  struct { const char* what; int expected; } cases[] = {
      {"S", 10}, {"sec", 10},      {"H", 8},   {"hod", 8},  {"D", 14},  {"den", 14},
      {"M", 7},  {"Mesiac", 7},    {"MIN", 9}, {"minuta", 9}, {"MIL", 123}, {"ms", 123},
      {"Y", 2031}, {"rok", 2031},  {"", 2031},
  };
  for (const auto& c : cases) EXPECT_EQ(Actual(q(c.what)), c.expected) << c.what;
}
