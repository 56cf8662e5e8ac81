// SPDX-License-Identifier: GPL-3.0-or-later
// The value query's text per engine: names quoted as names, the table's name, description and
// the value as the dialect's literals.
#include "catalog/selection/ColumnValueQuery.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"

#include <gtest/gtest.h>

namespace {
// Two tables both searched on a column named note; only orders has a description, and it holds an
// apostrophe so the literal escaping shows.
struct TValueQueryTables {
  TTable orders{1, QString(), 0, 0, QStringLiteral("it's ours"), QStringLiteral("orders")};
  TTable items{1, QString(), 0, 0, QString(), QStringLiteral("items")};
  // The matches point into this struct's own tables, so the struct must outlive the vector it
  // returns.
  std::vector<TColumnMatch> Matches() { return {TColumnMatch{&orders, QStringLiteral("note")}, TColumnMatch{&items, QStringLiteral("note")}}; }
};

// Each table gives one select of its name, count(*) and description; MySQL names go in backquotes,
// apostrophes are doubled, and the parts are joined by CRLF-wrapped "union all".
TEST(ColumnValueQueryTest, MySqlPartsAreJoinedByUnionAll) {
  TDb db;
  db.driverId = QStringLiteral("mysql");
  TValueQueryTables tables;
  EXPECT_EQ(ColumnValueQuery(db, tables.Matches(), QStringLiteral("%x%"), QStringLiteral("like")),
            QStringLiteral("select 'orders' AS TABLE_NAME, count(*) AS RECORDS, 'it''s ours' as TABLE_COMMENT from `orders` "
                           "WHERE `note` like '%x%'\r\n union all \r\n"
                           "select 'items' AS TABLE_NAME, count(*) AS RECORDS, '' as TABLE_COMMENT from `items` WHERE `note` like '%x%'"));
  // No matches give an empty query rather than an empty select.
  EXPECT_TRUE(ColumnValueQuery(db, {}, QStringLiteral("x"), QStringLiteral("=")).isEmpty());
}

TEST(ColumnValueQueryTest, AValueWithAQuoteAndABackslashIsOneLiteral) {
  TDb db;
  db.driverId = QStringLiteral("mysql");
  TValueQueryTables tables;
  const QString text = ColumnValueQuery(db, {tables.Matches().back()}, QStringLiteral("a'b\\"), QStringLiteral("="));
  EXPECT_TRUE(text.endsWith(QStringLiteral("WHERE `note` = 'a''b\\\\'"))) << text.toStdString();
}

// Driver id "MsSql" gives N'' literals and bracketed names; even the number 5 is compared as the
// string literal N'5'.
TEST(ColumnValueQueryTest, MsSqlWritesUnicodeLiteralsAndBrackets) {
  TDb db;
  db.driverId = QStringLiteral("MsSql");
  TValueQueryTables tables;
  EXPECT_EQ(ColumnValueQuery(db, {tables.Matches().front()}, QStringLiteral("5"), QStringLiteral(">=")),
            QStringLiteral("select N'orders' AS TABLE_NAME, count(*) AS RECORDS, N'it''s ours' as TABLE_COMMENT from [orders] "
                           "WHERE [note] >= N'5'"));
}
} // namespace
