// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FilterStatement.h"

#include "catalog/dialect/DialectTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Table t has id added with the flag true, and the default ordering in every expected statement
// below falls on that column as `id` DESC.
class FilterStatementTest : public TDialectTest {
protected:
  void SetUp() override {
    TDialectTest::SetUp();
    Engine("SQLite", "SQLITE");
    AddTable("t", {{"id", "integer", true}, {"name", "text"}});
  }
};

// Each case pairs text from the filter editor with the full statement for t. Blank text gives no
// WHERE. A leading WHERE and any trailing semicolons are dropped, and line breaks become spaces. A
// typed ORDER BY replaces the default ordering, with WHERE 1=1 when it stands alone. ORDER BY
// inside a quoted string or a like pattern stays part of the condition. The default ordering keeps
// its trailing space, but a typed one does not.
TEST_F(FilterStatementTest, StatementFromTheFilterEditor) {
  struct Case {
    const char* filter;
    const char* expected;
  };
  const Case cases[] = {
      {"", "SELECT * FROM `t` ORDER BY `id` DESC "},
      {"   ", "SELECT * FROM `t` ORDER BY `id` DESC "},
      {"a = 1", "SELECT * FROM `t` WHERE a = 1 ORDER BY `id` DESC "},
      {"WHERE a = 1;", "SELECT * FROM `t` WHERE a = 1 ORDER BY `id` DESC "},
      {"where  a = 1 ;;", "SELECT * FROM `t` WHERE a = 1 ORDER BY `id` DESC "},
      {"ORDER BY name", "SELECT * FROM `t` WHERE 1=1 ORDER BY name"},
      {"a = 1 order by name", "SELECT * FROM `t` WHERE a = 1 order by name"},
      {"a = 1\r\nORDER BY name", "SELECT * FROM `t` WHERE a = 1 ORDER BY name"},
      {"a = 1\nORDER BY name DESC;", "SELECT * FROM `t` WHERE a = 1 ORDER BY name DESC"},
      {"a = 'x\nORDER BY y'", "SELECT * FROM `t` WHERE a = 'x\nORDER BY y' ORDER BY `id` DESC "},
      {"name like '%ORDER%'", "SELECT * FROM `t` WHERE name like '%ORDER%' ORDER BY `id` DESC "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterExecuteSql(db, QStringLiteral("t"), QString::fromUtf8(c.filter)), QString::fromUtf8(c.expected)) << c.filter;
}

// An ordering stored on the table is used in place of the key-descending default.
TEST_F(FilterStatementTest, StoredOrderingIsTheDefault) {
  db.GetTableByName(QStringLiteral("t"))->setDefaultOrderBy(QStringLiteral("ORDER BY `name` ASC"));
  EXPECT_EQ(FilterExecuteSql(db, QStringLiteral("t"), QStringLiteral("a = 1")), QStringLiteral("SELECT * FROM `t` WHERE a = 1 ORDER BY `name` ASC"));
}

// When the search text occurs in the filter, the value comes back as the quoted content with any %
// signs, and in the like case the key is "*". A search text missing from the filter, or an empty
// one, gives an empty key.
TEST(FilterSearchKeyTest, KeyWhenTheSearchTextIsInTheFilter) {
  EXPECT_EQ(FilterSearchKey(QStringLiteral("`name` like '%abc%'"), QStringLiteral("abc"), true).value, QStringLiteral("%abc%"));
  EXPECT_EQ(FilterSearchKey(QStringLiteral("`name` like '%abc%'"), QStringLiteral("abc"), true).key, QStringLiteral("*"));
  EXPECT_EQ(FilterSearchKey(QStringLiteral("`name` = 'abc'"), QStringLiteral("abc"), false).value, QStringLiteral("abc"));
  EXPECT_EQ(FilterSearchKey(QStringLiteral("`name` = 'abc'"), QStringLiteral("xyz"), false).key, QString());
  EXPECT_EQ(FilterSearchKey(QStringLiteral("`name` = 'abc'"), QString(), false).key, QString());
}

// Both names are inserted exactly as given, so a table name that looks like a placeholder or holds
// markup is not substituted again.
TEST(FilterHintTest, NamesTheTableAndTheLanguageAsTheyAre) {
  EXPECT_EQ(FilterHint(QStringLiteral("orders"), QStringLiteral("en-US")),
            QStringLiteral("Search orders with a WHERE clause or in en-US..."));
  EXPECT_EQ(FilterHint(QStringLiteral("%2 <b>"), QStringLiteral("%1")), QStringLiteral("Search %2 <b> with a WHERE clause or in %1..."));
}
}  // namespace
