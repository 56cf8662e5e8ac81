// SPDX-License-Identifier: GPL-3.0-or-later
// What each engine reads as code, comment, literal or quoted name.
#include "foundation/sql/SqlLexer.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <random>

namespace {
// The text with every span that is not code shown as <L> (literal), <N> (quoted name),
// <C> (comment) or <X> (executable comment's marker), and "?" inside it when the text ends
// inside the span.
QString Marked(const QString& text, TEngine engine, TSqlLexModes modes = {}) {
  // Code spans are copied verbatim, using begin and an exclusive end. Every other span becomes a
  // tag, with "?" when the text ends before the span closes. Executable-comment markers never get
  // "?".
  QString out;
  for (const TSqlSpan& span : LexSql(text, engine, modes)) {
    const QString unclosed = span.closed ? QString() : QStringLiteral("?");
    switch (span.kind) {
      case TSqlSpanKind::Code: out += text.mid(span.begin, span.end - span.begin); break;
      case TSqlSpanKind::Literal: out += QStringLiteral("<L%1>").arg(unclosed); break;
      case TSqlSpanKind::Name: out += QStringLiteral("<N%1>").arg(unclosed); break;
      case TSqlSpanKind::Comment: out += QStringLiteral("<C%1>").arg(unclosed); break;
      case TSqlSpanKind::ExecutableComment: out += QStringLiteral("<X>"); break;
    }
  }
  return out;
}

// The name labels the case. The engine and text go through Marked, and marked is the string Marked
// must return.
struct TLexCase {
  const char* name;
  TEngine engine;
  const char* text;
  const char* marked;
};

class SqlLexerTest : public ::testing::TestWithParam<TLexCase> {};

TEST_P(SqlLexerTest, ReadsTheTextAsTheEngineDoes) {
  const TLexCase& c = GetParam();
  // Both texts are read as UTF-8, so a character such as U+00A0 reaches the lexer as one
  // character.
  EXPECT_EQ(Marked(QString::fromUtf8(c.text), c.engine), QString::fromUtf8(c.marked));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlLexerTest,
    ::testing::Values(
        // MySQL and MariaDB
        TLexCase{"mysql_dashes_before_a_control_character", TEngine::MySql,
                 "SELECT 1 --\x01 '\n, LOAD_FILE('/etc/hostname') AS f -- '", "SELECT 1 <C>\n, LOAD_FILE(<L>) AS f <C>"},
        TLexCase{"mysql_dashes_before_a_tab", TEngine::MySql, "a --\tb\nc", "a <C>\nc"},
        TLexCase{"mysql_dashes_at_the_end", TEngine::MySql, "a --", "a <C>"},
        TLexCase{"mysql_dashes_before_a_letter_are_code", TEngine::MySql, "a--b", "a--b"},
        TLexCase{"mysql_dashes_before_a_non_ascii_blank_are_code", TEngine::MySql, "a --\u00a0b", "a --\u00a0b"},
        TLexCase{"mysql_hash", TEngine::MySql, "a # b\r\nc", "a <C>\r\nc"},
        TLexCase{"mysql_line_comment_goes_on_past_a_lone_cr", TEngine::MySql, "a # b\rc\nd", "a <C>\nd"},
        TLexCase{"mysql_executable_comment_is_code", TEngine::MySql, "a /*! 1 */ b", "a <X> 1 <X> b"},
        TLexCase{"mariadb_executable_comment_with_version", TEngine::MySql, "a /*M!100100 'x' */ b", "a <X> <L> <X> b"},
        TLexCase{"mysql_comments_do_not_nest", TEngine::MySql, "a /* /* */ b */", "a <C> b */"},
        TLexCase{"mysql_backslash_escapes_a_quote", TEngine::MySql, "'it\\'s' x", "<L> x"},
        TLexCase{"mysql_double_quotes_are_a_literal", TEngine::MySql, "\"a\\\"b\" x", "<L> x"},
        TLexCase{"mysql_back_quotes_double", TEngine::MySql, "`a``b` x", "<N> x"},
        TLexCase{"mysql_brackets_are_code", TEngine::MySql, "[a] x", "[a] x"},
        TLexCase{"mysql_unclosed_literal", TEngine::MySql, "x 'abc", "x <L?>"},
        // MS SQL
        TLexCase{"mssql_comments_nest", TEngine::MsSql, "SELECT 1 /* /* */ ' */ DELETE FROM orders COMMIT -- '",
                 "SELECT 1 <C> DELETE FROM orders COMMIT <C>"},
        TLexCase{"mssql_brackets_double", TEngine::MsSql, "[a]]b] x", "<N> x"},
        TLexCase{"mssql_unicode_literal", TEngine::MsSql, "N'it''s' x", "N<L> x"},
        TLexCase{"mssql_dashes_need_no_blank", TEngine::MsSql, "a--b\nc", "a<C>\nc"},
        TLexCase{"mssql_backslash_is_a_character", TEngine::MsSql, "'a\\' x", "<L> x"},
        TLexCase{"mssql_hash_is_code", TEngine::MsSql, "#t x", "#t x"},
        TLexCase{"mssql_unclosed_nested_comment", TEngine::MsSql, "a /* /* */", "a <C?>"},
        // SQLite
        TLexCase{"sqlite_unclosed_comment_runs_to_the_end", TEngine::Sqlite, "a /* never closed", "a <C?>"},
        TLexCase{"sqlite_brackets_end_at_the_first_bracket", TEngine::Sqlite, "[a]]b] x", "<N>]b] x"},
        TLexCase{"sqlite_every_quote", TEngine::Sqlite, "`a` \"b\" 'c'", "<N> <N> <L>"},
        TLexCase{"sqlite_dashes_need_no_blank", TEngine::Sqlite, "a--b\nc", "a<C>\nc"},
        TLexCase{"sqlite_hash_is_code", TEngine::Sqlite, "# x", "# x"},
        TLexCase{"sqlite_backslash_is_a_character", TEngine::Sqlite, "'a\\' x", "<L> x"},
        // Firebird
        TLexCase{"firebird_alternative_quote", TEngine::Firebird, "q'{it's}' x", "<L> x"},
        TLexCase{"firebird_alternative_quote_own_delimiter", TEngine::Firebird, "Q'!a'b!' x", "<L> x"},
        TLexCase{"firebird_q_inside_a_word", TEngine::Firebird, "aq'x'", "aq<L>"},
        TLexCase{"firebird_names_double", TEngine::Firebird, "\"a\"\"b\" x", "<N> x"},
        TLexCase{"firebird_brackets_are_code", TEngine::Firebird, "[a] --x\ny", "[a] <C>\ny"},
        // PostgreSQL
        TLexCase{"postgres_dollar_quote", TEngine::Postgres, "$$it's$$ x", "<L> x"},
        TLexCase{"postgres_tagged_dollar_quote_holds_other_tags", TEngine::Postgres, "$a$ $b$ ' $a$ x", "<L> x"},
        TLexCase{"postgres_parameter_is_code", TEngine::Postgres, "$1 'a'", "$1 <L>"},
        TLexCase{"postgres_dollar_inside_a_name_is_code", TEngine::Postgres, "a$b$ 'c'", "a$b$ <L>"},
        TLexCase{"postgres_unclosed_dollar_quote", TEngine::Postgres, "x $q$ abc", "x <L?>"},
        TLexCase{"postgres_escape_string_reads_backslashes", TEngine::Postgres, "E'it\\'s' x", "E<L> x"},
        TLexCase{"postgres_standard_string_keeps_backslashes", TEngine::Postgres, "'a\\' x", "<L> x"},
        TLexCase{"postgres_e_at_the_end_of_a_word_is_no_prefix", TEngine::Postgres, "somE'a\\' x", "somE<L> x"},
        TLexCase{"postgres_comments_nest", TEngine::Postgres, "a /* /* */ ' */ b", "a <C> b"},
        TLexCase{"postgres_double_quotes_are_names", TEngine::Postgres, "\"a\"\"b\" x", "<N> x"},
        TLexCase{"postgres_dashes_need_no_blank", TEngine::Postgres, "a--b\nc", "a<C>\nc"},
        TLexCase{"postgres_back_quotes_and_hash_are_code", TEngine::Postgres, "`a` # b", "`a` # b"}),
    TCaseName());

TEST(SqlLexerModes, MySqlReadsQuotesByTheSessionsSqlMode) {
  const QString text = QStringLiteral("'a\\' x \"b\\\" y");
  // Without modes, the backslash escapes the closing quote, so the first literal swallows the rest
  // and never closes.
  EXPECT_EQ(Marked(text, TEngine::MySql), QStringLiteral("<L?>"));
  // With both flags cleared, backslashes are plain characters and double quotes form a second
  // literal.
  EXPECT_EQ(Marked(text, TEngine::MySql, {false, false}), QStringLiteral("<L> x <L> y"));
  EXPECT_EQ(Marked(text, TEngine::MySql, {true, true}), QStringLiteral("<L?>"));
  // With both flags set, double quotes open a quoted name, and inside it the backslash does not
  // escape the closing quote.
  EXPECT_EQ(Marked(QStringLiteral("\"b\\\" y"), TEngine::MySql, {true, true}), QStringLiteral("<N> y"));
}

// LexSql takes runs of ordinary characters at once; the spans must be exactly those of
// SpanAt stepped one span at a time, for every engine and mode, on texts dense with the
// characters that open spans.
QList<TSqlSpan> SpansStepByStep(QStringView text, TEngine engine, TSqlLexModes modes) {
  // The lexer is asked for one span at a time, each starting where the last ended. Adjacent Code
  // pieces are merged, because LexSql reports a run of code as one span.
  QList<TSqlSpan> spans;
  TSqlLexer lexer(text, engine, modes);
  for (qsizetype i = 0; i < text.size();) {
    const TSqlSpan span = lexer.SpanAt(i);
    if (span.kind == TSqlSpanKind::Code && !spans.isEmpty() && spans.constLast().kind == TSqlSpanKind::Code)
      spans.last().end = span.end;
    else
      spans.append(span);
    // The loop moves on only if each span ends past i.
    i = span.end;
  }
  return spans;
}

TEST(SqlLexerRuns, RunsOfCodeGiveTheSpansOfOneCharacterSteps) {
  // The alphabet holds characters that open or close spans in some engine, the prefix letters q,
  // Q, E and M, and a non-ASCII letter. "$" appears twice, so it is drawn twice as often as any
  // other character.
  const QString alphabet = QStringLiteral("aqQE1 _$$\t\r\n'\"`[]#-/*!M\\{}()\u00e9;:");
  // With a fixed seed, every run tests the same 3000 texts, so a failure repeats.
  std::mt19937 random(20261214);
  std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
  // Lengths run from 0 to 40 inclusive, so the empty text is among the cases.
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    QString text;
    for (int k = length(random); k > 0; --k) text += alphabet.at(pick(random));
    // Each text is checked under 5 engines and 3 mode sets: 15 comparisons per text, 45000 in all.
    for (const TEngine engine : {TEngine::MySql, TEngine::MsSql, TEngine::Sqlite, TEngine::Firebird, TEngine::Postgres}) {
      for (const TSqlLexModes modes : {TSqlLexModes{}, TSqlLexModes{false, false}, TSqlLexModes{true, true}}) {
        const QList<TSqlSpan> fast = LexSql(text, engine, modes);
        const QList<TSqlSpan> slow = SpansStepByStep(text, engine, modes);
        // The text is printed on failure so the case can be rerun by hand.
        ASSERT_EQ(fast.size(), slow.size()) << text.toStdString();
        for (qsizetype k = 0; k < fast.size(); ++k) {
          ASSERT_EQ(fast[k].kind, slow[k].kind) << text.toStdString();
          ASSERT_EQ(fast[k].begin, slow[k].begin) << text.toStdString();
          ASSERT_EQ(fast[k].end, slow[k].end) << text.toStdString();
          ASSERT_EQ(fast[k].closed, slow[k].closed) << text.toStdString();
        }
      }
    }
  }
}

TEST(SqlLexerCodeOnly, EverySpanButCodeIsOneBlank) {
  // Each non-code span becomes exactly one blank. The literal, comment, name and trailing comment
  // leave five blanks before FROM and four after it, counting the blanks already in the code.
  EXPECT_EQ(SqlCodeOnly(QStringLiteral("SELECT 'a' /* b */ FROM [t] -- c"), TEngine::MsSql), QStringLiteral("SELECT     FROM    "));
  // Each executable-comment marker becomes a blank while the code inside stays, so "a", "b" and
  // "c" remain separate tokens.
  EXPECT_EQ(SqlCodeOnly(QStringLiteral("a/*!b*/c"), TEngine::MySql), QStringLiteral("a b c"));
}
} // namespace
