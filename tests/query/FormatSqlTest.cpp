// SPDX-License-Identifier: GPL-3.0-or-later
// "Format SQL": clauses start lines, and nothing inside literals, quoted names or comments
// changes - the formatted statement means the same.
#include "query/FormatSql.h"
#include "support/CaseName.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {
// One formatting case. An empty engine string means the default engine, and "MYSQL" applies
// MySQL's backslash escapes and # comments.
struct TFormatCase {
  const char* name;
  const char* engine;
  const char* input;
  const char* expected;
};

// The expected texts show the rules: inserted breaks are CRLF, a line continued inside one
// parenthesis level is indented by three spaces, and a CASE line is indented by two.
const TFormatCase kCases[] = {
    {"the example: the inner SELECT stays after its parenthesis", "",
     "select a from t where x in (select b from u)",
     "select a\r\nfrom t\r\nwhere x in (select b\r\n   from u)"},
    {"joins stay whole", "",
     "SELECT * FROM a LEFT OUTER JOIN b ON a.id = b.id INNER JOIN c ON c.id = b.id WHERE a.x = 1 ORDER BY a.y",
     "SELECT *\r\nFROM a\r\nLEFT OUTER JOIN b ON a.id = b.id\r\nINNER JOIN c ON c.id = b.id\r\nWHERE a.x = 1\r\nORDER BY a.y"},
    {"a line comment keeps the break that ends it", "",
     "select a -- note\r\n, b from t",
     "select a -- note\r\n, b\r\nfrom t"},
    {"a keyword after a line comment", "",
     "select a -- from here\r\nfrom t",
     "select a -- from here\r\nfrom t"},
    {"literals holding keywords stay", "",
     "select 'a from b' as x from t where n = 'where'",
     "select 'a from b' as x\r\nfrom t\r\nwhere n = 'where'"},
    {"a line break inside a literal stays", "",
     "select 'line1\r\nline2' from t",
     "select 'line1\r\nline2'\r\nfrom t"},
    {"quoted names stay", "",
     "select `from`, \"where\", [order by] from t",
     "select `from`, \"where\", [order by]\r\nfrom t"},
    {"keywords only as whole words", "",
     "select fromage, selected, x_from, t.from2 from t",
     "select fromage, selected, x_from, t.from2\r\nfrom t"},
    {"a block comment stays whole", "",
     "select a /* from\r\nwhere */ from t",
     "select a /* from\r\nwhere */\r\nfrom t"},
    {"parentheses in literals do not count; one level of indent", "",
     "select a from t where id in (select id\r\nfrom u\r\n where 'x(' = y)",
     "select a\r\nfrom t\r\nwhere id in (select id\r\n   from u\r\n   where 'x(' = y)"},
    {"CASE starts an indented line", "",
     "select case when a = 1 then 'x' else 'y' end as k from t",
     "select\r\n  case when a = 1 then 'x' else 'y' end as k\r\nfrom t"},
    {"GO lines stay lines of their own", "",
     "update t set a = 1\r\nGO\r\nselect * from t",
     "update t set a = 1\r\nGO\r\nselect *\r\nfrom t"},
    {"unbalanced parentheses: no indent", "",
     "select f(a from t where (b",
     "select f(a\r\nfrom t\r\nwhere (b"},
    {"a keyword split over lines stays whole", "",
     "select a from t order\r\nby a",
     "select a\r\nfrom t\r\norder by a"},
    {"MySQL backslash escapes inside a literal", "MYSQL",
     "select 'it\\'s from' from t",
     "select 'it\\'s from'\r\nfrom t"},
    {"MySQL # comment", "MYSQL",
     "select a # from x\nfrom t",
     "select a # from x\r\nfrom t"},
    {"LF alone is a line break too", "",
     "select a\nfrom t\nwhere b",
     "select a\r\nfrom t\r\nwhere b"},
    {"the first keyword is never broken", "",
     "   select a from t  ",
     "select a\r\nfrom t"},
    {"EXISTS and LIMIT", "",
     "select a from t where exists (select 1 from u) limit 5",
     "select a\r\nfrom t\r\nwhere\r\nexists (select 1\r\n   from u)\r\nlimit 5"},
    {"no keyword: unchanged but for code line breaks", "",
     "update t\r\nset a = 1",
     "update t set a = 1"},
    {"MySQL: no break after a \"--\" that is code, as it would become a comment", "MYSQL",
     "select a ----CASE WHEN b THEN 2 END from t",
     "select a ----CASE WHEN b THEN 2 END\r\nfrom t"},
    {"a break never leaves a GO line behind", "",
     "GO from t where a = 1",
     "GO from t\r\nwhere a = 1"},
    {"empty text", "", "", ""},
};

class FormatSqlCases : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatSqlCases, Formats) {
  const TFormatCase& c = GetParam();
  EXPECT_EQ(formatSql(QString::fromUtf8(c.input), TestEngine(c.engine)).toStdString(), std::string(c.expected))
      << c.name;
}

// `TCaseName` turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, FormatSqlCases, ::testing::ValuesIn(kCases), TCaseName());

// Formatting must be stable: a second run returns its own input. The later strings hold NULs and
// control characters, whatever the first run makes of them.
TEST(FormatSql, FormattingTwiceChangesNothingMore) {
  for (const QString& text : {QStringLiteral("select a, (select max(b) from u) m from t left join v on v.id = t.id"),
                              // a line kept by a comment, inside a parenthesis, with blanks of its own
                              QStringLiteral("select (a -- c\n  + 2) limit 1"),
                              QStringLiteral("select a::int, b := 1 from\0\0(\0m t -- c\n  w\0 ( a\n  + 2)) li;mit 1"),
                              // a CASE that ends the text, with a trailing blank the first run trims
                              QStringLiteral("select a from t where b = 1 D CASE "),
                              QStringLiteral("select a,\tCASE\t\t"),
                              // an empty line before a GO line inside a parenthesis
                              QStringLiteral(" :where (a=\x14\n /:* c */ GO\nGO\n\nGO\n /* :c */ GOG1\x01UU\nO\n\nGO\n ) dim1")}) {
    // The engine is given explicitly here, while the single-argument calls further down use the
    // default.
    const QString once = formatSql(text, TEngine::Sqlite);
    EXPECT_EQ(formatSql(once, TEngine::Sqlite), once) << text.toStdString();
  }
}

TEST(FormatSql, AGoLineInsideAParenthesisStaysAsItIs) {
  const QString text = QStringLiteral("select (a -- c\nGO\n b) limit 1");
  // The line break after the comment and the GO line keep their plain LF, the line after the GO
  // gets the three-space indent, and the break before limit is CRLF.
  EXPECT_EQ(formatSql(text).toStdString(), "select (a -- c\nGO\n   b)\r\nlimit 1");
  EXPECT_EQ(formatSql(formatSql(text)), formatSql(text));
}

TEST(FormatSql, AnIndentedLineKeepsNoBlanksOfItsOwn) {
  // The line's own two blanks before "+ 2" give way to the three-space indent instead of adding to
  // it.
  EXPECT_EQ(formatSql(QStringLiteral("select (a -- c\n  + 2) limit 1")).toStdString(),
            "select (a -- c\n   + 2)\r\nlimit 1");
}
} // namespace
