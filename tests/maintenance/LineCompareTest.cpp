// SPDX-License-Identifier: GPL-3.0-or-later
// The line comparison: pairs of lines with their numbers, one-sided rows where the sides
// meet again further down, blank pairs skipped, a list that runs out leaving one-sided rows,
// and the colours a row is drawn in.
#include "foundation/grid/TStringGrid.h"
#include "maintenance/LineCompare.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// A data row as "left number|left text|right number|right text".
QStringList ComparedRows(const TStringGrid& grid) {
  // Row 0 is the header and is skipped.
  QStringList rows;
  for (int row = 1; row < grid.RowCount(); ++row) rows << grid.Row(row).join(QLatin1Char('|'));
  return rows;
}

QStringList Lines(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromUtf8(line);
  return list;
}

// `name` is the case label turned into a test name by TCaseName.
struct TLineCase {
  const char* name;
  QStringList left;
  QStringList right;
  QStringList rows;
};

class LineCompareCases : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LineCompareCases, RowsAndNumbers) {
  const TLineCase& c = GetParam();
  TStringGrid grid;
  LoadLineComparison(grid, QStringLiteral("one"), c.left, c.right, QStringLiteral("two"));
  // The header has the side names in columns 1 and 3; the number columns stay blank.
  EXPECT_EQ(grid.Row(0), (QStringList{QString(), QStringLiteral("one"), QString(), QStringLiteral("two")}));
  EXPECT_EQ(ComparedRows(grid), c.rows);
  // The header is a fixed row only when there is at least one data row.
  EXPECT_EQ(grid.FixedRows(), c.rows.isEmpty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCompareCases,
    ::testing::Values(
        TLineCase{"a line added on the right", Lines({"a", "b", "c"}), Lines({"x", "a", "b", "c"}),
                  Lines({"1|a|1|x", "||2|a", "2|b|3|b", "3|c|4|c"})},
        TLineCase{"a line added on the left", Lines({"x", "a", "b", "c"}), Lines({"a", "b", "c"}),
                  Lines({"1|x|1|a", "2|a||", "3|b|2|b", "4|c|3|c"})},
        TLineCase{"blank on both sides is neither shown nor counted", Lines({"a", "", "b"}), Lines({"a", "", "b"}),
                  Lines({"1|a|1|a", "2|b|2|b"})},
        TLineCase{"the right list runs out first", Lines({"a", "b"}), Lines({"a"}), Lines({"1|a|1|a", "2|b||"})},
        TLineCase{"the left list runs out first", Lines({"a"}), Lines({"a", "b", "c"}),
                  Lines({"1|a|1|a", "||2|b", "||3|c"})},
        TLineCase{"a line further than the window is not looked for",
                  Lines({"z", "m"}), Lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                                            "15", "16", "17", "m"}),
                  Lines({"1|z|1|1", "2|m|2|2", "||3|3", "||4|4", "||5|5", "||6|6", "||7|7", "||8|8", "||9|9",
                         "||10|10", "||11|11", "||12|12", "||13|13", "||14|14", "||15|15", "||16|16", "||17|17",
                         "||18|m"})},
        TLineCase{"nothing on either side", QStringList(), QStringList(), QStringList()}),
    TCaseName());

TEST(LineCompareColors, EachKindOfRowHasItsColourAndEqualRowsNone) {
  TStringGrid grid;
  LoadLineComparison(grid, QString(), Lines({"same", "a", "left", "x  y"}), Lines({"same", "b"}), QString());
  // Rows: same|same, a|b, left|(none), "x  y"|(none).
  EXPECT_FALSE(LineRowColor(grid, 1, false).has_value());
  // The second row, a differing pair, has its own colour.
  EXPECT_EQ(LineRowColor(grid, 2, false), QColor(0x66, 0xFF, 0xBB));
  // The third row, a line on the left only, gets another colour.
  EXPECT_EQ(LineRowColor(grid, 3, false), QColor(0xBB, 0xBB, 0xFF));
  EXPECT_FALSE(LineRowColor(grid, 0, false).has_value()) << "the header row";
  TStringGrid right;
  LoadLineComparison(right, QString(), Lines({"a"}), Lines({"a", "b"}), QString());
  // A row with a line only on the right gets a third colour.
  EXPECT_EQ(LineRowColor(right, 2, false), QColor(0xFF, 0xDD, 0x88));
}

TEST(LineCompareColors, HiddenWhitespaceMakesDoubledBlanksEqual) {
  TStringGrid grid;
  // With the last argument true, runs of blanks compare as one, so "a  b" equals "a b" and "a   b
  // c" equals "a b  c"; with false the first pair differs.
  LoadLineComparison(grid, QString(), Lines({"a  b", "a   b c"}), Lines({"a b", "a b  c"}), QString());
  EXPECT_TRUE(LinesDiffer(grid, 1, false));
  EXPECT_FALSE(LinesDiffer(grid, 1, true));
  EXPECT_FALSE(LinesDiffer(grid, 2, true));
  EXPECT_FALSE(LineRowColor(grid, 1, true).has_value());
}

TEST(LineCompareColors, ScriptLinesDropTheCarriageReturn) {
  // The script is split at both line endings and the carriage return is dropped.
  EXPECT_EQ(ComparerLines(QStringLiteral("a\r\nb\nc")), Lines({"a", "b", "c"}));
}
} // namespace
