// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a PostgreSQL script file into statements and copy rows.
#include "foundation/sql/PostgresScript.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// statements holds the expected statements byte for byte, each with its own terminating semicolon.
struct TPgSplitCase {
  const char* name;
  QByteArray script;
  QList<QByteArray> statements;
};

class PostgresScriptSplitTest : public ::testing::TestWithParam<TPgSplitCase> {};

// Scripts without COPY must give only plain steps. Their statements are compared as raw bytes, so
// whitespace, case and inner comments are kept exactly.
TEST_P(PostgresScriptSplitTest, StatementsAreTheFilesBytes) {
  const TPostgresScript read = ReadPostgresScript(GetParam().script);
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  QList<QByteArray> statements;
  for (const TPostgresScriptStep& step : read.steps) {
    EXPECT_FALSE(step.copyIn);
    statements << step.statement;
  }
  EXPECT_EQ(statements, GetParam().statements);
}

// Comments before a statement and blank lines between statements are dropped, and a lone extra ";"
// yields no statement. A last statement without ";" is still kept. A semicolon inside a dollar
// quote, a literal, a quoted name, a nested comment, parentheses or a BEGIN ATOMIC body does not
// end the statement. E'' strings read backslash escapes, plain strings do not. A ";" inside a
// trailing line comment does not end the statement either, so the ";" on the next line does.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostgresScriptSplitTest,
    ::testing::Values(
        TPgSplitCase{"plain statements, comments before them left out",
                     "-- head\nCREATE TABLE t (a int);\n\n/* note */ INSERT INTO t VALUES (1);;\nSELECT 2",
                     {"CREATE TABLE t (a int);", "INSERT INTO t VALUES (1);", "SELECT 2"}},
        TPgSplitCase{"dollar quotes, a tag inside another tag's body",
                     "CREATE FUNCTION f() RETURNS text AS $f$ SELECT $$a;b$$; $f$ LANGUAGE sql;\n"
                     "SELECT $x$;$x$, $1;",
                     {"CREATE FUNCTION f() RETURNS text AS $f$ SELECT $$a;b$$; $f$ LANGUAGE sql;", "SELECT $x$;$x$, $1;"}},
        TPgSplitCase{"E strings with escapes, standard strings without",
                     "SELECT E'it\\'s; \\\\';\nSELECT 'a\\';\nSELECT e'\\';';",
                     {"SELECT E'it\\'s; \\\\';", "SELECT 'a\\';", "SELECT e'\\';';"}},
        TPgSplitCase{"nested comments and casts",
                     "SELECT 1 /* a /* b; */ c; */ ::text;\nSELECT '2'::int -- x;\n;",
                     {"SELECT 1 /* a /* b; */ c; */ ::text;", "SELECT '2'::int -- x;\n;"}},
        TPgSplitCase{"a body of BEGIN ATOMIC with CASE inside, and a transaction's BEGIN",
                     "CREATE OR REPLACE FUNCTION g(x int) RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT CASE WHEN x > 0 THEN 1 "
                     "END; SELECT 2; END;\nBEGIN;\nCOMMIT;",
                     {"CREATE OR REPLACE FUNCTION g(x int) RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT CASE WHEN x > 0 THEN 1 "
                      "END; SELECT 2; END;",
                      "BEGIN;", "COMMIT;"}},
        TPgSplitCase{"quoted names and a semicolon inside parentheses",
                     "CREATE RULE r AS ON INSERT TO t DO ALSO (NOTIFY a; NOTIFY b);\nSELECT \"x;y\" FROM \"t\"\"\";",
                     {"CREATE RULE r AS ON INSERT TO t DO ALSO (NOTIFY a; NOTIFY b);", "SELECT \"x;y\" FROM \"t\"\"\";"}},
        TPgSplitCase{"a dump's restrict lines are passed over",
                     "\\restrict AbC123\nSELECT 1;\n\\unrestrict AbC123\n", {"SELECT 1;"}},
        TPgSplitCase{"a backslash inside literals, comments and bodies is text",
                     "SELECT '\\i x', $$\n\\connect db\n$$; -- \\q\n/* \\! ls */ SELECT 1;",
                     {"SELECT '\\i x', $$\n\\connect db\n$$;", "SELECT 1;"}}),
    TCaseName());

// Rows of a COPY FROM stdin are taken as they stand, escapes and line endings included, up to the
// "\." line, which is not part of them. The keywords match in any case. A COPY from a server file
// has no rows.
TEST(PostgresScriptTest, CopyRowsRunToTheLineOfBackslashDot) {
  const QByteArray script =
      "COPY public.t (id, note) FROM stdin;\n"
      "1\ttab\\there\n"
      "2\t\\N\n"
      "3\tback\\\\slash; SELECT 1;\n"
      "\\.\n"
      "SELECT 4;\r\n"
      "copy t from STDIN with (format csv);\r\n"
      "5,x\r\n"
      "\\.\r\n"
      "COPY t FROM '/tmp/file';\n";
  const TPostgresScript read = ReadPostgresScript(script);
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  ASSERT_EQ(read.steps.size(), 4);
  EXPECT_TRUE(read.steps[0].copyIn);
  EXPECT_EQ(read.steps[0].statement, "COPY public.t (id, note) FROM stdin;");
  EXPECT_EQ(read.steps[0].rows, "1\ttab\\there\n2\t\\N\n3\tback\\\\slash; SELECT 1;\n");
  EXPECT_EQ(read.steps[1].statement, "SELECT 4;");
  EXPECT_FALSE(read.steps[1].copyIn);
  EXPECT_EQ(read.steps[1].line, 6);
  EXPECT_TRUE(read.steps[2].copyIn);
  EXPECT_EQ(read.steps[2].rows, "5,x\r\n");
  EXPECT_FALSE(read.steps[3].copyIn);  // a file of the server's, no rows of the script
  EXPECT_EQ(read.steps[3].line, 10);
}

// Without a "\." line, the rows of the COPY run to the end of the file.
TEST(PostgresScriptTest, ACopyWithoutItsEndTakesTheRestOfTheFile) {
  const TPostgresScript read = ReadPostgresScript("COPY t FROM stdin;\n1\n2\n");
  ASSERT_EQ(read.steps.size(), 1);
  EXPECT_EQ(read.steps[0].rows, "1\n2\n");
}

struct TPgMetaCase {
  const char* name;
  QByteArray script;
  const char* error;
};

class PostgresScriptMetaTest : public ::testing::TestWithParam<TPgMetaCase> {};

// Any psql backslash command outside literals and comments refuses the whole file. The result has
// no steps, and the error names the 1-based line and the command. Leading blanks do not hide the
// command, one at the end of a statement's line counts, and \restrict is passed over only between
// statements.
TEST_P(PostgresScriptMetaTest, TheFileIsRefusedNamingTheLine) {
  const TPostgresScript read = ReadPostgresScript(GetParam().script);
  EXPECT_TRUE(read.steps.isEmpty());
  EXPECT_EQ(read.error, QString::fromUtf8(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostgresScriptMetaTest,
    ::testing::Values(
        TPgMetaCase{"connect between statements", "SELECT 1;\n\n\\connect other\nSELECT 2;\n",
                    "Line 3: \\connect is a command of the psql client, not SQL. Nothing of the file was run."},
        TPgMetaCase{"include after a copy's rows", "COPY t FROM stdin;\n\\N\n\\.\n  \\i other.sql\n",
                    "Line 4: \\i is a command of the psql client, not SQL. Nothing of the file was run."},
        TPgMetaCase{"a command ending a statement's line", "SELECT 1\n  FROM t \\gset\n",
                    "Line 2: \\gset is a command of the psql client, not SQL. Nothing of the file was run."},
        TPgMetaCase{"restrict inside a statement", "SELECT\n\\restrict x\n1;",
                    "Line 2: \\restrict is a command of the psql client, not SQL. Nothing of the file was run."}),
    TCaseName());
} // namespace
