// SPDX-License-Identifier: GPL-3.0-or-later
// The letters of a dependent routine, read from its definition without comments.
#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/dependencies/DepFlags.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// driverId selects the comment syntax that getDefinitionWithoutComments strips.
struct TDepFlagCase {
  const char* name;
  const char* driverId;
  const char* body;
  const char* flags;
};
class DepFlagsTest : public ::testing::TestWithParam<TDepFlagCase> {};

// A procedure named p is built from the body. Its definition is stripped of comments and
// upper-cased, and DepRoutineFlags turns it into letters.
TEST_P(DepFlagsTest, FlagsOfTheDefinitionWithoutComments) {
  TDb db;
  db.driverId = QString::fromUtf8(GetParam().driverId);
  TFunction routine(QStringLiteral("PROCEDURE"), QString(), QString(), QString::fromUtf8(GetParam().body), QStringLiteral("p"));
  EXPECT_EQ(DepRoutineFlags(routine.getDefinitionWithoutComments(db).toUpper()), QString::fromUtf8(GetParam().flags));
}

// Letters appear in the fixed order i, u, d whatever order the statements come in. Writes to #tmp
// or @t give none, and neither do words inside longer names. A "--" inside a literal does not hide
// the next statement, and code after a line comment counts after both LF and CRLF.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepFlagsTest,
    ::testing::Values(TDepFlagCase{"temporary_table", "mssql", "INSERT INTO #tmp SELECT 1", ""},
                      TDepFlagCase{"table_variable", "mssql", "insert @t values (1)", ""},
                      TDepFlagCase{"update", "mysql", "BEGIN UPDATE x SET a = 1; END", "u"},
                      TDepFlagCase{"update_after_dashes_in_literal", "mysql", "BEGIN SELECT '--'; UPDATE x SET a = 1; END", "u"},
                      TDepFlagCase{"delete", "mysql", "DELETE FROM t", "d"},
                      TDepFlagCase{"all_in_order", "mysql", "delete from t; update t set a=1; insert into t values (1)", "iud"},
                      TDepFlagCase{"word_inside_name", "mysql", "select inserted_at, last_update from t", ""},
                      TDepFlagCase{"commented_out", "mysql", "select 1 -- insert into t\nfrom t", ""},
                      TDepFlagCase{"after_lf_comment", "mysql", "select 1; -- note\ninsert into orders values (1)", "i"},
                      TDepFlagCase{"after_crlf_comment", "mysql", "select 1; /* a */ -- note\r\ndelete from t", "d"},
                      TDepFlagCase{"mssql_comment_at_lf", "mssql", "select 1 --note\nupdate t set a = 1", "u"}),
    TCaseName());

// DepRoutineNode appends U+02C7 and then the flags. Empty flags leave the bare name.
TEST(DepFlagsNodeTest, NameCarriesFlagsAfterTheMark) {
  EXPECT_EQ(DepRoutineNode(QStringLiteral("p"), QStringLiteral("iu")), QStringLiteral("p\u02C7iu"));
  EXPECT_EQ(DepRoutineNode(QStringLiteral("p"), QString()), QStringLiteral("p"));
}
} // namespace
