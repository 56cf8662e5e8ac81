// SPDX-License-Identifier: GPL-3.0-or-later
// Values typed into data cells and what is stored for them.
#include "data/edit/EditValue.h"

#include "catalog/TColumn.h"
#include "foundation/sql/SqlMarkers.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// One row of the parameterised table: the column's declared type, the text as a user types it into
// the cell, and the text ValueToStore is expected to give back for it.
struct TValueCase {
  const char* dataType;
  const char* typed;
  const char* stored;
};

class ValueToStoreTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(ValueToStoreTest, ConvertsByColumnType) {
  // The default locale is set to en_US before every case, and the expected strings below are
  // written for that locale.
  QLocale::setDefault(QLocale(QStringLiteral("en_US")));
  TColumn column;
  column.name = QStringLiteral("c");
  column.dataType = QString::fromUtf8(GetParam().dataType);
  // The column has a name only so that it is a complete column; the result depends on the declared
  // type, and the cases below show this.
  EXPECT_EQ(ValueToStore(&column, QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().stored));
}

// A time typed into int or bigint becomes seconds (1:30:00 is 1·3600 + 30·60 = 5400). A decimal
// comma becomes a point in float, decimal and a parameterised DECIMAL(10,2), and also for "1,5" in
// an int column. Slovak month names in date and datetime columns become ISO dates, an ISO date
// passes through as typed, and a varchar keeps all of it unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ValueToStoreTest,
                         ::testing::Values(TValueCase{"int", "1:30:00", "5400"}, TValueCase{"bigint", "0:00:45", "45"},
                                           TValueCase{"int", "12", "12"}, TValueCase{"float", "12,5", "12.5"},
                                           TValueCase{"decimal", "12,5", "12.5"}, TValueCase{"DECIMAL(10,2)", "12,5", "12.5"}, TValueCase{"int", "1,5", "1.5"},
                                           TValueCase{"date", "5. januára 2024", "2024-01-05"},
                                           TValueCase{"date", "17. decembra 2023", "2023-12-17"},
                                           TValueCase{"datetime", "1. máj 2024", "2024-05-01"},
                                           TValueCase{"date", "2024-02-03", "2024-02-03"},
                                           TValueCase{"varchar", "12,5 1:30:00 januára", "12,5 1:30:00 januára"}));

TEST(EditValueTest, NullMarkerAndMissingColumnStayAsTheyAre) {
  TColumn column;
  column.dataType = QStringLiteral("int");
  // The null marker is returned as it came, even for an int column that would otherwise convert
  // the text.
  EXPECT_EQ(ValueToStore(&column, nullV), nullV);
  // Without a column there is no type to go by, so even a time that an int column would turn into
  // 5400 is returned unchanged.
  EXPECT_EQ(ValueToStore(nullptr, QStringLiteral("1:30:00")), QStringLiteral("1:30:00"));
}

TEST(EditValueTest, SlovakMonthsGenitiveBeforeNominative) {
  // "januára" must not become ".1.a" through the nominative "január".
  EXPECT_EQ(ReplaceSlovakMonths(QStringLiteral("5. januára 2024")), QStringLiteral("5.1. 2024"));
  // The space between the day's dot and the month name is optional; both spellings give the same
  // result.
  EXPECT_EQ(ReplaceSlovakMonths(QStringLiteral("5.januára 2024")), QStringLiteral("5.1. 2024"));
  // The space before the month name is replaced along with the name, and a dot follows the number,
  // so "1. marec" with no year becomes "1.3.".
  EXPECT_EQ(ReplaceSlovakMonths(QStringLiteral("1. marec")), QStringLiteral("1.3."));
  // Only the lower-case spellings match, so a capitalised month name is left untouched.
  EXPECT_EQ(ReplaceSlovakMonths(QStringLiteral("Január")), QStringLiteral("Január"));  // letter case counts
}
} // namespace
