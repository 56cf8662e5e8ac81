// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlLiteral.h"
#include "foundation/sql/SqlParamScan.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/TSqlResult.h"

#include <QDate>
#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// Server-free tests of the SQL text helpers and the result store. They cover quoting literals per
// engine, finding and filling named parameters, spotting an empty statement tail, cutting ORDER
// BY, joining conditions and writing durations. Parameter cases give an engine and a text and
// expect the names found in order. The result test fills thousands of rows and checks cells,
// NULLs, blobs, column lookup and the memory used.
TEST(SqlLiteralTest, QuotesValuesPerEngine) {
  // MySQL also doubles the backslash, SQLite leaves it alone, and MS SQL adds the N prefix of a
  // Unicode string.
  EXPECT_EQ(SqlQuoteValue(QStringLiteral("O'Brien \\ x"), TEngine::MySql), QStringLiteral("'O''Brien \\\\ x'"));
  EXPECT_EQ(SqlQuoteValue(QStringLiteral("O'Brien \\ x"), TEngine::Sqlite), QStringLiteral("'O''Brien \\ x'"));
  EXPECT_EQ(SqlQuoteValue(QStringLiteral("O'Brien"), TEngine::MsSql), QStringLiteral("N'O''Brien'"));
  EXPECT_EQ(SqlQuoteValue(QStringLiteral("a"), TEngine::MsSql), QStringLiteral("N'a'"));
  EXPECT_EQ(SqlLiteral(QVariant(), TEngine::MySql), QStringLiteral("NULL"));
  EXPECT_EQ(SqlLiteral(QVariant(qint64(-42)), TEngine::MySql), QStringLiteral("-42"));
  EXPECT_EQ(SqlLiteral(QVariant(2.5), TEngine::MySql), QStringLiteral("2.5"));
  EXPECT_EQ(SqlLiteral(QVariant(QDate(2024, 1, 5)), TEngine::MySql), QStringLiteral("'2024-01-05'"));
  // Bytes become a hex literal: 0x01 0xff give X'01ff'.
  EXPECT_EQ(SqlLiteral(QVariant(QByteArray("\x01\xff", 2)), TEngine::MySql), QStringLiteral("X'01ff'"));
  // PostgreSQL: a standard string; E'' with doubled backslashes only where one is.
  EXPECT_EQ(SqlQuoteValue(QStringLiteral("O'Brien"), TEngine::Postgres), QStringLiteral("'O''Brien'"));
  // The E prefix and doubled backslash appear only when the value holds a backslash, as the plain
  // O'Brien case above shows.
  EXPECT_EQ(SqlQuoteValue(QStringLiteral("O'Brien \\ x"), TEngine::Postgres), QStringLiteral("E'O''Brien \\\\ x'"));
  EXPECT_EQ(SqlLiteral(QVariant(QByteArray("\x00\xff", 2)), TEngine::Postgres), QStringLiteral("decode('00ff', 'hex')"));
  EXPECT_EQ(SqlLiteral(QVariant(true), TEngine::Postgres), QStringLiteral("TRUE"));
}

TEST(SqlParamScanTest, FindsNamesOutsideLiteralsAndComments) {
  struct Case {
    TEngine engine;
    QString text;
    QStringList names;
  };
  const QList<Case> cases = {
      {TEngine::MySql, QStringLiteral("SELECT * FROM t WHERE a = :a AND b=:b_2 OR c = :A"), {QStringLiteral("a"), QStringLiteral("b_2")}},
      {TEngine::MySql, QStringLiteral("SELECT ':no', \":no\", `:no` -- :no\r\n, :yes # :no\r\n/* :no */"), {QStringLiteral("yes")}},
      {TEngine::MySql, QStringLiteral("SELECT 'it\\':s', :yes"), {QStringLiteral("yes")}},
      {TEngine::Sqlite, QStringLiteral("SELECT 'it\\', :yes, '10:20'"), {QStringLiteral("yes")}},
      {TEngine::MySql, QStringLiteral("SET @x := 1; SELECT a::int, 1--:c\r\n"), {QStringLiteral("c")}},
      {TEngine::MsSql, QStringLiteral("SELECT [:no], :yes"), {QStringLiteral("yes")}},
      {TEngine::MySql, QStringLiteral("SELECT 10:20, :_x1"), {QStringLiteral("_x1")}},
  };
  for (const Case& c : cases) EXPECT_EQ(SqlParamNames(c.text, c.engine), c.names) << c.text.toStdString();
}

TEST(SqlParamScanTest, WritesParametersAsLiterals) {
  TSqlParams params;
  params.Rebuild({QStringLiteral("p"), QStringLiteral("n"), QStringLiteral("i")});
  // The value contains ":n", but written values are not rescanned, so that ":n" stays text.
  params.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("it's \\ :n"));
  params.ParamByName(QStringLiteral("i")).SetAsInteger(7);
  // A parameter without a value writes NULL, a quoted ":p" stays, and ":P" takes p's value.
  EXPECT_EQ(WriteSqlParams(QStringLiteral("SELECT :p, ':p', :n, :i, :P"), params, TEngine::MySql),
            QStringLiteral("SELECT 'it''s \\\\ :n', ':p', NULL, 7, 'it''s \\\\ :n'"));
  EXPECT_THROW(params.ParamByName(QStringLiteral("missing")), ESqlError);
}

TEST(SqlParamScanTest, KeepsValuesOfParametersThatStay) {
  TSqlParams params;
  params.Rebuild({QStringLiteral("a"), QStringLiteral("b")});
  params.ParamByName(QStringLiteral("a")).SetAsInteger(1);
  // Rebuild keeps a value whose name matches in any case, drops b and adds c as NULL.
  params.Rebuild({QStringLiteral("A"), QStringLiteral("c")});
  ASSERT_EQ(params.Count(), 2);
  EXPECT_EQ(params.ParamByName(QStringLiteral("a")).Value().toLongLong(), 1);
  EXPECT_TRUE(params.ParamByName(QStringLiteral("c")).IsNull());
}

TEST(SqlParamScanTest, TailIsEmptyOnlyForBlanksAndComments) {
  auto empty = [](const char* s) { return SqlTailIsEmpty(s, s + std::strlen(s)); };
  EXPECT_TRUE(empty(""));
  // Blanks, semicolons, line and block comments count as empty, even a block comment left
  // unclosed.
  EXPECT_TRUE(empty("  ;\r\n -- note\r\n /* c */ ;"));
  EXPECT_TRUE(empty("/* unclosed"));
  EXPECT_FALSE(empty(" ; SELECT 1"));
  // LF alone ends the line comment, so the x after it is a statement.
  EXPECT_FALSE(empty("-- x\nx"));
}

TEST(SqlRunnerTextTest, RemoveOrderByDropsTheLastClauseAndWhatFollows) {
  // The last ORDER BY at top level is cut with all that follows; one in parentheses stays.
  EXPECT_EQ(TSql::RemoveOrderBy(QStringLiteral("SELECT * FROM t ORDER BY a LIMIT 10")), QStringLiteral("SELECT * FROM t"));
  EXPECT_EQ(TSql::RemoveOrderBy(QStringLiteral("SELECT * FROM (SELECT a FROM t Order By a) x order by b")),
            QStringLiteral("SELECT * FROM (SELECT a FROM t Order By a) x"));
  // When ORDER follows a line break instead of a space, nothing is cut.
  EXPECT_EQ(TSql::RemoveOrderBy(QStringLiteral("SELECT * FROM t\r\nORDER BY a")), QStringLiteral("SELECT * FROM t\r\nORDER BY a"));
  EXPECT_EQ(TSql::RemoveOrderBy(QStringLiteral("SELECT * FROM t")), QStringLiteral("SELECT * FROM t"));
}

TEST(SqlRunnerTextTest, ImplodeJoinsConditions) {
  // An empty left side gives the right side alone, without the joining word.
  EXPECT_EQ(TSql::ImplodeOr(QString(), QStringLiteral("a=1")), QStringLiteral("a=1"));
  EXPECT_EQ(TSql::ImplodeOr(QStringLiteral("a=1"), QStringLiteral("b=2")), QStringLiteral("a=1 OR b=2"));
  EXPECT_EQ(TSql::ImplodeAnd(QStringLiteral("a=1"), QStringLiteral("b=2")), QStringLiteral("a=1 AND b=2"));
  EXPECT_EQ(TSql::ImplodeAnd(QString(), QStringLiteral("b=2")), QStringLiteral("b=2"));
}

TEST(SqlRunnerTextTest, DurationsRoundHalvesToEven) {
  // Input is milliseconds: under a second it shows three decimals, from one second whole seconds,
  // both rounding halves to even, so 2500 gives 2, 3500 gives 4, 12.5 gives 0.012 and 13.5 gives
  // 0.014.
  EXPECT_EQ(TSql::StopwatchToStr(45.0), QStringLiteral("0.045 s."));
  EXPECT_EQ(TSql::StopwatchToStr(0.0), QStringLiteral("0.000 s."));
  EXPECT_EQ(TSql::StopwatchToStr(2500.0), QStringLiteral("2 s."));
  EXPECT_EQ(TSql::StopwatchToStr(3500.0), QStringLiteral("4 s."));
  EXPECT_EQ(TSql::StopwatchToStr(3000.0), QStringLiteral("3 s."));
  EXPECT_EQ(TSql::StopwatchToStr(1000.0), QStringLiteral("1 s."));
  // 999.5 rounds to 1000 ms, so it shows as whole seconds.
  EXPECT_EQ(TSql::StopwatchToStr(999.5), QStringLiteral("1 s."));
  EXPECT_EQ(TSql::StopwatchToStr(12.5), QStringLiteral("0.012 s."));
  EXPECT_EQ(TSql::StopwatchToStr(13.5), QStringLiteral("0.014 s."));
  // The decimal separator follows the default QLocale; en-US is set back afterwards.
  QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
  EXPECT_EQ(TSql::StopwatchToStr(45.0), QStringLiteral("0,045 s."));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(SqlResultTest, HoldsTextsNullsAndBlobsCompactly) {
  TSqlResult r;
  r.SetColumns({{QStringLiteral("a"), TFieldType::LargeInt}, {QStringLiteral("b"), TFieldType::String},
                {QStringLiteral("c"), TFieldType::Blob}});
  const std::string longText(100, 'x');
  for (int i = 0; i < 3000; ++i) {
    r.BeginRow();
    r.AddCell(std::to_string(i));
    // Odd rows get NULL in column b; row 0 a 100-character text, other even rows "t".
    if (i % 2) r.AddNull(); else r.AddCell(i == 0 ? longText : std::string("t"));
    // The blob holds a NUL, so its length comes from the string_view rather than a terminator.
    r.AddCell(std::string_view("\0\x01", 2), TSqlResult::Blob);
    r.EndRow();
  }
  ASSERT_EQ(r.RowCount(), 3000);
  EXPECT_EQ(r.CellUtf8(0, 1), longText);
  EXPECT_EQ(r.CellUtf8(2999, 0), "2999");
  EXPECT_TRUE(r.IsNull(1, 1));
  EXPECT_FALSE(r.IsNull(2, 1));
  EXPECT_EQ(r.CellUtf8(2, 1), "t");
  EXPECT_TRUE(r.IsBlob(5, 2));
  EXPECT_EQ(r.CellUtf8(5, 2), std::string_view("\0\x01", 2));
  // Column lookup ignores case and gives -1 for an unknown name.
  EXPECT_EQ(r.ColumnIndex(QStringLiteral("B")), 1);
  EXPECT_EQ(r.ColumnIndex(QStringLiteral("x")), -1);
  EXPECT_TRUE(r.IsNull(3000, 0));  // outside the result
  // No object per cell: 12 bytes of offsets and 8 of row index per row, plus the texts.
  EXPECT_LT(r.MemoryBytes(), size_t(2) << 20);
}
} // namespace
