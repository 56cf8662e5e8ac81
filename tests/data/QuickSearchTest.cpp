// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/QuickSearch.h"

#include "catalog/TDb.h"

#include <gtest/gtest.h>

namespace {
// Accepted: an optional sign, surrounding spaces, a single comma or dot as the decimal mark, and
// digit strings of any length. Rejected: empty text, exponents, hex, inf and nan, grouping spaces,
// both marks together, and a lone sign or mark.
TEST(QuickSearchTest, ReadsAsNumberOnlyForPlainDecimals) {
  for (const char* yes : {"12", "12,5", "12.5", "-3", "+4", " 7 ", ",5", "0.", "123456789012345678901234567890"})
    EXPECT_TRUE(ReadsAsNumber(QString::fromUtf8(yes))) << yes;
  for (const char* no : {"", "inf", "nan", "1e5", "1E5", "1 000", "1,000.5", "0x10", "12a", "-", ".", "1,2,3", "infinity"})
    EXPECT_FALSE(ReadsAsNumber(QString::fromUtf8(no))) << no;
}

// The numbers box shows only for text that reads as a number. The contains box shows for non-empty
// text that is not a number and has no % of its own, so "1e5" gets it and "12,5" does not.
TEST(QuickSearchTest, WhichBoxesShow) {
  struct Case {
    const char* text;
    bool numbers;
    bool contains;
  };
  for (const Case& c : {Case{"", false, false}, Case{"12,5", true, false}, Case{"abc", false, true}, Case{"%abc", false, false},
                        Case{"abc%", false, false}, Case{"1e5", false, true}}) {
    const TQuickSearchBoxes boxes = QuickSearchBoxes(QString::fromUtf8(c.text));
    EXPECT_EQ(boxes.numbersVisible, c.numbers) << c.text;
    EXPECT_EQ(boxes.containsVisible, c.contains) << c.text;
  }
}

// The columns are an integer, a text and a float. Each filter call builds a fresh TDb with only
// driverId set, so only the dialect changes between cases.
class QuickSearchFilterTest : public ::testing::Test {
protected:
  void SetUp() override {
    add("id", "int");
    add("name", "varchar");
    add("price", "float");
  }
  void add(const char* name, const char* type) {
    auto c = std::make_unique<TColumn>();
    c->name = QString::fromUtf8(name);
    c->dataType = QString::fromUtf8(type);
    columns.push_back(std::move(c));
  }
  QString filter(const char* driver, bool isView, const char* text, bool contains, bool numbers) {
    TDb db;
    db.driverId = QString::fromUtf8(driver);
    return QuickSearchFilter(db, isView, columns, QString::fromUtf8(text), contains, numbers);
  }
  TColumnList columns;
};

// Text columns get like, wrapped in % when contains is set and the text has no % of its own.
// Numeric text is compared with = on numeric columns, with the comma turned into a dot (12,5
// becomes 12.5), and the last flag drops the text columns. Apostrophes are doubled on every
// engine. MySQL turns one backslash into four. MsSql uses brackets and N'' literals, and on a view
// it compares with = and does not wrap. Empty text gives an empty filter.
TEST_F(QuickSearchFilterTest, CasesPerEngine) {
  struct Case {
    const char* driver;
    bool isView;
    const char* text;
    bool contains;
    bool numbers;
    const char* expected;
  };
  const Case cases[] = {
      {"SQLite", false, "abc", true, false, "`name` like '%abc%'"},
      {"SQLite", false, "abc", false, false, "`name` like 'abc'"},
      {"SQLite", false, "%abc", false, false, "`name` like '%abc'"},
      {"SQLite", false, "%abc", true, false, "`name` like '%abc'"},
      {"SQLite", false, "ab%", true, false, "`name` like 'ab%'"},
      {"SQLite", false, "12,5", false, false, "`id` = 12.5 OR `name` like '%12,5%' OR `price` = 12.5"},
      {"SQLite", false, "12,5", false, true, "`id` = 12.5 OR `price` = 12.5"},
      {"SQLite", false, "it's", true, false, "`name` like '%it''s%'"},
      {"SQLite", false, "a\\b", true, false, "`name` like '%a\\b%'"},
      {"mysql", false, "it's", true, false, "`name` like '%it''s%'"},
      {"mysql", false, "a\\b", true, false, "`name` like '%a\\\\\\\\b%'"},
      {"mysql", false, "\\' OR 1=1 --", true, false, "`name` like '%\\\\\\\\'' OR 1=1 --%'"},
      {"MsSql", false, "it's", true, false, "[name] like N'%it''s%'"},
      {"MsSql", true, "it's", true, false, "[name] = N'it''s'"},
      {"MsSql", true, "7", false, false, "[id] = 7 OR [name] = N'7' OR [price] = 7"},
      {"SQLite", false, "", true, false, ""},
      {"SQLite", false, "1e5", true, false, "`name` like '%1e5%'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(filter(c.driver, c.isView, c.text, c.contains, c.numbers), QString::fromUtf8(c.expected)) << c.driver << " " << c.text;
}

// The line break is removed from the search text, so the filter stays on one line.
TEST_F(QuickSearchFilterTest, NoLineBreaksReachTheEditor) {
  EXPECT_EQ(filter("SQLite", false, "a\r\nb", true, false), QStringLiteral("`name` like '%ab%'"));
}
}  // namespace
