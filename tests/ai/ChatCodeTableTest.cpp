// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatCodeTable.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/TTable.h"
#include "support/CaseName.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One parameterised case: a label used for the test name, the SELECT text, and the bare table name
// expected from it.
struct TNameCase {
  const char* name;
  const char* code;
  const char* table;
};

class TableNameOfSelectTest : public ::testing::TestWithParam<TNameCase> {};

// This checks only the text rule, with no catalog involved; an empty expected string means no name
// was found.
TEST_P(TableNameOfSelectTest, FindsTheBareName) {
  EXPECT_EQ(TableNameOfSelect(QString::fromUtf8(GetParam().code)), QString::fromUtf8(GetParam().table));
}

// Only the last part of a dotted name survives, and brackets, back quotes or double quotes come
// off only as a matching pair, so "`orders\"" and a lone "`" stay as they are. With a column list,
// the name comes from the word after ORDER BY, and with no ORDER BY the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableNameOfSelectTest,
    ::testing::Values(TNameCase{"bracketed schema name", "select * from [dbo].[Orders];", "Orders"},
                      TNameCase{"back-quoted", "  SELECT  *\nFROM `shop`.`orders` WHERE id = 1", "orders"},
                      TNameCase{"double-quoted", "select * from \"orders\"", "orders"},
                      TNameCase{"order by fallback", "SELECT id, total FROM orders o ORDER BY orders", "orders"},
                      TNameCase{"columns without order by", "select id from orders", ""},
                      TNameCase{"mismatched quotes stay", "select * from `orders\"", "`orders\""},
                      TNameCase{"one quote character", "select * from `", "`"},
                      TNameCase{"empty", "   ", ""}),
    TCaseName());

// Opens a real SQLite file in a temporary directory with two tables, "Orders" and "customers",
// spelled in different case so the lookup's case handling shows.
class GetTableFromSelectTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("shop.db")));
    ASSERT_TRUE(db->dbConnect());
    Run(*db, {"CREATE TABLE Orders (id INTEGER PRIMARY KEY, total INTEGER)", "CREATE TABLE customers (id INTEGER)"});
  }
  // A null result is turned into "(none)", so one comparison covers both a hit and a miss.
  QString Found(const char* code) {
    const TTable* table = GetTableFromSelect(QString::fromUtf8(code), *db);
    return table ? table->Name : QStringLiteral("(none)");
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

// The name from the text is matched to the catalog ignoring case, and the catalog's own spelling
// is returned, so "`orders`" gives "Orders". An ORDER BY column that is not a table, or a table
// that does not exist, gives no match.
TEST_F(GetTableFromSelectTest, MatchesTheCatalogIgnoringCase) {
  EXPECT_EQ(Found("select * from [dbo].[Orders];"), QStringLiteral("Orders"));
  EXPECT_EQ(Found("select * from `orders`"), QStringLiteral("Orders"));
  EXPECT_EQ(Found("select * from \"CUSTOMERS\" where id = 2"), QStringLiteral("customers"));
  EXPECT_EQ(Found("select id, total from Orders order by orders"), QStringLiteral("Orders"));
  EXPECT_EQ(Found("select id, total from Orders order by total desc"), QStringLiteral("(none)"));
  EXPECT_EQ(Found("select * from products"), QStringLiteral("(none)"));
}
} // namespace
