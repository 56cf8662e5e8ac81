// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SqlEditorText.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
struct TTextCase {
  const char* name;
  QString input;
  QString expected;
};

// A text made wholly of quoted pieces joined by #$D#$A or #$A is unwrapped: pieces are joined with
// CR LF, doubled quotes are halved and trailing blanks dropped. Anything else, such as a leading
// blank, a literal list or a lone inner quote, stays as it is apart from line breaks becoming CR
// LF.
class RepairPastedCodeTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(RepairPastedCodeTest, Repairs) {
  EXPECT_EQ(RepairPastedCode(GetParam().input), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairPastedCodeTest,
    ::testing::Values(
        TTextCase{"quoted with CR LF pieces", "'SELECT 1'#$D#$A'FROM t'", "SELECT 1\r\nFROM t"},
        TTextCase{"quoted with LF pieces", "'SELECT 1'#$A'FROM t'#$A'WHERE a = 1'", "SELECT 1\r\nFROM t\r\nWHERE a = 1"},
        TTextCase{"doubled quotes", "'SELECT * FROM t WHERE a = ''x'''", "SELECT * FROM t WHERE a = 'x'"},
        TTextCase{"trailing blanks", "'SELECT 1'  \r\n", "SELECT 1"},
        TTextCase{"plain SQL stays", "SELECT 'a' FROM t", "SELECT 'a' FROM t"},
        TTextCase{"a list of literals stays", "'a', 'b'", "'a', 'b'"},
        TTextCase{"literal ending in a lone quote stays", "'a'b'", "'a'b'"},
        TTextCase{"too short", "''", "''"},
        TTextCase{"two quotes and a blank", "'' ", "'' "},
        TTextCase{"leading blank: not a pasted literal", " 'SELECT 1'", " 'SELECT 1'"},
        TTextCase{"LF alone becomes CR LF", "SELECT 1\nFROM t\n", "SELECT 1\r\nFROM t\r\n"},
        TTextCase{"CR alone becomes CR LF", "SELECT 1\rFROM t", "SELECT 1\r\nFROM t"},
        TTextCase{"CR LF stays", "SELECT 1\r\nFROM t", "SELECT 1\r\nFROM t"},
        TTextCase{"empty", "", ""}),
    TCaseName());

// Tabs pass through untouched; only the line breaks change.
TEST(SqlEditorTextTest, EditorTextKeepsTabsAndTurnsLinesIntoCrLf) {
  EXPECT_EQ(EditorTextFrom("SELECT\ta\n\tFROM t"), "SELECT\ta\r\n\tFROM t");
  EXPECT_EQ(EditorTextFrom("\t\t"), "\t\t");
}

// Each CR LF, lone LF and lone CR becomes one CR LF: "\n\r\r\n\n" is LF, CR, CR LF, LF, which
// gives four pairs. Non-ASCII text is left alone.
TEST(SqlEditorTextTest, EveryKindOfLineBreakBecomesCrLf) {
  EXPECT_EQ(ToCrLf("a\r\nb\nc\rd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(ToCrLf("\n\r\r\n\n"), "\r\n\r\n\r\n\r\n");
  EXPECT_EQ(ToCrLf("a\r"), "a\r\n");
  EXPECT_EQ(ToCrLf("\u00e9\nx"), "\u00e9\r\nx");
  EXPECT_EQ(ToCrLf(""), "");
  EXPECT_EQ(ToCrLf("no break"), "no break");
}

// The word is taken from the characters left of the column: a blank, a period or "(" ends it, a
// column past the end counts as the line's end, and digits, "_" and non-ASCII letters are part of
// a word.
TEST(SqlEditorTextTest, WordLeftOfTheCaret) {
  const struct {
    QString line;
    int column;
    QString word;
  } cases[] = {
      {"SELECT se", 9, "se"},      {"SELECT se", 8, "s"},   {"SELECT se", 7, ""},
      {"x.col_1", 7, "col_1"},     {"x.", 2, ""},          {"", 0, ""},
      {"abc", 0, ""},              {"abc", 99, "abc"},     {"a (2", 4, "2"},
      {"čísla", 5, "čísla"},
  };
  for (const auto& c : cases) EXPECT_EQ(WordLeftOf(c.line, c.column), c.word) << c.line.toStdString() << c.column;
}

TEST(SqlEditorTextTest, LinesContainingTheSearchText) {
  const QString text = "SELECT id\r\nFROM Orders\nWHERE ORDERS.id = 1\rORDER BY 1\r\n";
  EXPECT_EQ(LinesContaining(text, "orders"), (QVector<int>{1, 2}));
  EXPECT_EQ(LinesContaining(text, "id"), (QVector<int>{0, 2}));
  EXPECT_EQ(LinesContaining(text, "order"), (QVector<int>{1, 2, 3}));
  EXPECT_TRUE(LinesContaining(text, "").isEmpty());
  EXPECT_TRUE(LinesContaining(text, "missing").isEmpty());
  EXPECT_TRUE(LinesContaining(text, "D\r\nFROM").isEmpty());
}
} // namespace
