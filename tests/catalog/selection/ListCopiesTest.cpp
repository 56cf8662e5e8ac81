// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ListCopies.h"

#include "catalog/TDb.h"

#include <gtest/gtest.h>

namespace {
// Rows are tab separated and joined by CRLF with no trailing break; Size is the definition's
// length in characters, 29 for "CREATE PROCEDURE p() SELECT 1", and 0 when there is none.
TEST(ListCopiesTest, TheRoutineListHasNameTypeAndDefinitionLength) {
  TFunctionList routines;
  routines.push_back(std::make_unique<TFunction>(QStringLiteral("PROCEDURE"), QString(), QString(),
                                                 QStringLiteral("CREATE PROCEDURE p() SELECT 1"), QStringLiteral("p")));
  routines.push_back(std::make_unique<TFunction>(QStringLiteral("FUNCTION"), QString(), QString(), QString(), QStringLiteral("f")));
  EXPECT_EQ(RoutineListCopyText(routines), QStringLiteral("Function\tType\tSize\r\np\tPROCEDURE\t29\r\nf\tFUNCTION\t0"));
  // An empty list still gives the header row.
  EXPECT_EQ(RoutineListCopyText(TFunctionList()), QStringLiteral("Function\tType\tSize"));
}

// Names are quoted in the connection's dialect and joined by ", ".
TEST(ListCopiesTest, CopyColumnsQuotesEachNameAsTheConnectionDoes) {
  TColumnList columns;
  for (const char* name : {"id", "first name", "odd`name"}) {
    columns.push_back(std::make_unique<TColumn>());
    columns.back()->name = QString::fromLatin1(name);
  }
  TDb db;
  db.driverId = QStringLiteral("mysql");
  // MySQL doubles a backquote inside a name.
  EXPECT_EQ(CopyColumnsText(db, columns), QStringLiteral("`id`, `first name`, `odd``name`"));
  db.driverId = QStringLiteral("MsSql");
  // MsSql uses brackets and leaves the backquote as it is.
  EXPECT_EQ(CopyColumnsText(db, columns), QStringLiteral("[id], [first name], [odd`name]"));
}
} // namespace
