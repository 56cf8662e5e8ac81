// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TDb.h"

#include "foundation/sql/SqlMarkers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// A record with only the driver set, which is all that the quoting helpers read in these tests.
std::unique_ptr<TDb> WithDriver(const QString& driverId) {
  auto db = std::make_unique<TDb>();
  db->driverId = driverId;
  return db;
}

// One case: name is streamed on failure, and the other fields are the driver, the raw text and the
// expected quoted form.
struct TQuoteCase {
  const char* name;
  QString driverId;
  QString input;
  QString expected;
};

// MySQL and SQLite wrap names in back-quotes and double inner back-quotes. MS SQL uses brackets
// and doubles only "]", leaving "[" and back-quotes as they are. Firebird (IB) uses double quotes
// and doubles inner ones. Example: a]b[c becomes [a]]b[c].
TEST(TDbQuotingTest, TableNamesAreOneIdentifier) {
  const TQuoteCase cases[] = {
      {"plain MySQL", "mysql", "orders", "`orders`"},
      {"plain SQLite", "SQLite", "orders", "`orders`"},
      {"plain MS SQL", "MsSql", "orders", "[orders]"},
      {"plain MS SQL OS auth", "MsSql os-auth", "orders", "[orders]"},
      {"plain Firebird", "IB", "ORDERS", "\"ORDERS\""},
      {"back-quote MySQL", "mysql", "a`b", "`a``b`"},
      {"closing back-quote MySQL", "mysql", "x` ; DROP TABLE y; --", "`x`` ; DROP TABLE y; --`"},
      {"bracket MS SQL", "MsSql", "a]b[c", "[a]]b[c]"},
      {"back-quote MS SQL", "MsSql", "a`b", "[a`b]"},
      {"double quote Firebird", "IB", "a\"b", "\"a\"\"b\""},
      {"blank", "mysql", "order items", "`order items`"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithDriver(c.driverId)->fTable(c.input), c.expected) << c.name;
}

// A trailing ASC or DESC in any case, after a blank, stays outside the quotes, and only one blank
// is split off. So "a  DESC" quotes "a " with its blank, "undesc" has no blank and is quoted
// whole, and " DESC" has nothing before the direction and is quoted whole.
TEST(TDbQuotingTest, ColumnNamesKeepOnlyASortDirectionOutside) {
  const TQuoteCase cases[] = {
      {"plain", "mysql", "price", "`price`"},
      {"DESC", "mysql", "price DESC", "`price` DESC"},
      {"asc any case", "mysql", "price aSc", "`price` aSc"},
      {"MS SQL DESC", "MsSql", "price DESC", "[price] DESC"},
      {"blank inside", "mysql", "unit price", "`unit price`"},
      {"blank inside with DESC", "mysql", "unit price desc", "`unit price` desc"},
      {"word that only ends in desc", "mysql", "undesc", "`undesc`"},
      {"direction alone", "mysql", " DESC", "` DESC`"},
      {"two blanks before DESC", "mysql", "a  DESC", "`a ` DESC"},
      {"back-quote", "SQLite", "va`l ue", "`va``l ue`"},
      {"bracket", "MsSql", "va]l ue", "[va]]l ue]"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithDriver(c.driverId)->fCol(c.input), c.expected) << c.name;
}

// fValue and Value must agree. MySQL doubles both apostrophes and backslashes, while SQLite and
// Firebird double only apostrophes. MS SQL adds the N prefix and leaves backslashes alone.
// Example: \' OR… under MySQL becomes '\\'' OR… .
TEST(TDbQuotingTest, ValuesAreOneLiteral) {
  const TQuoteCase cases[] = {
      {"plain MySQL", "mysql", "abc", "'abc'"},
      {"apostrophe MySQL", "mysql", "O'Brien", "'O''Brien'"},
      {"backslash MySQL", "mysql", "C:\\temp\\new", "'C:\\\\temp\\\\new'"},
      {"escaped quote MySQL", "mysql", "\\' OR 1=1 -- ", "'\\\\'' OR 1=1 -- '"},
      {"trailing backslash MySQL", "mysql", "abc\\", "'abc\\\\'"},
      {"backslash SQLite", "SQLite", "C:\\temp\\new", "'C:\\temp\\new'"},
      {"apostrophe SQLite", "SQLite", "\\' OR 1=1 -- ", "'\\'' OR 1=1 -- '"},
      {"MS SQL", "MsSql", "O'Brien", "N'O''Brien'"},
      {"MS SQL backslash", "MsSql os-auth", "a\\", "N'a\\'"},
      {"Firebird", "IB", "O'Brien", "'O''Brien'"},
  };
  for (const auto& c : cases) {
    const auto db = WithDriver(c.driverId);
    EXPECT_EQ(db->fValue(c.input), c.expected) << c.name;
    EXPECT_EQ(db->Value(c.input), c.expected) << c.name;
  }
}

// Condition quotes the column and the value with the driver's rules. The nullV marker turns the
// comparison into "is NULL" instead of "= value".
TEST(TDbQuotingTest, Conditions) {
  const auto mysqlDb = WithDriver(QStringLiteral("mysql"));
  const auto mssqlDb = WithDriver(QStringLiteral("MsSql"));
  const TDb& mysql = *mysqlDb;
  const TDb& mssql = *mssqlDb;
  EXPECT_EQ(mysql.Condition(QStringLiteral("id"), QStringLiteral("5")), QStringLiteral("`id` = '5'"));
  EXPECT_EQ(mysql.Condition(QStringLiteral("id"), nullV), QStringLiteral("`id` is NULL"));
  EXPECT_EQ(mssql.Condition(QStringLiteral("id"), nullV), QStringLiteral("[id] is NULL"));
  EXPECT_EQ(mssql.Condition(QStringLiteral("name"), QStringLiteral("O'Brien")), QStringLiteral("[name] = N'O''Brien'"));
  EXPECT_EQ(mysql.Condition(QStringLiteral("a`b"), QStringLiteral("x\\")), QStringLiteral("`a``b` = 'x\\\\'"));
}
} // namespace
