// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ViewDefinition.h"

#include <gtest/gtest.h>

namespace {
// The ALGORITHM=UNDEFINED, DEFINER and SQL SECURITY DEFINER clauses are dropped and CREATE becomes
// CREATE OR REPLACE. The view name and its body are kept word for word.
TEST(ViewDefinitionTest, MySqlsViewScriptBecomesCreateOrReplace) {
  EXPECT_EQ(EditableViewDefinition(QStringLiteral(
                "CREATE ALGORITHM=UNDEFINED DEFINER=`root`@`%` SQL SECURITY DEFINER VIEW `v` AS select 1 AS `x`")),
            QStringLiteral("CREATE OR REPLACE VIEW `v` AS select 1 AS `x`"));
}

// Only the DEFINER security clause is dropped. SQL SECURITY INVOKER is kept, placed after OR
// REPLACE.
TEST(ViewDefinitionTest, AnInvokersViewStaysOne) {
  EXPECT_EQ(EditableViewDefinition(QStringLiteral(
                "CREATE ALGORITHM=UNDEFINED DEFINER=`app`@`%` SQL SECURITY INVOKER VIEW `v` AS select 1 AS `x`")),
            QStringLiteral("CREATE OR REPLACE SQL SECURITY INVOKER VIEW `v` AS select 1 AS `x`"));
}

// The rewrite needs the whole header pattern. A table, a plain view, ALGORITHM=MERGE, and a header
// without SQL SECURITY all come back unchanged.
TEST(ViewDefinitionTest, OtherScriptsStayAsTheyAre) {
  for (const char* script : {"CREATE TABLE `t` (`x` int)", "CREATE VIEW v AS SELECT 1",
                             "CREATE ALGORITHM=MERGE DEFINER=`root`@`%` VIEW `v` AS select 1",
                             "CREATE ALGORITHM=UNDEFINED DEFINER=`root`@`%` VIEW v AS select 1"}) {
    EXPECT_EQ(EditableViewDefinition(QString::fromLatin1(script)), QString::fromLatin1(script));
  }
}
} // namespace
