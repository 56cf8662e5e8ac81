// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/GridSort.h"
#include "support/TestText.h"

#include "foundation/text/StrUtils.h"

#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A grid with one header row and the given data rows (cells left to right).
void fill(TStringGrid& grid, const QList<QStringList>& rows) {
  // With no data rows the grid still gets one column, so SetSize never receives zero columns and
  // the header row has a cell.
  const int cols = rows.isEmpty() ? 1 : static_cast<int>(rows.first().size());
  // One row more than the data, for the header at row 0. Data row r goes to grid row r + 1, which
  // is why QSort's bounds below count the header.
  grid.SetSize(cols, static_cast<int>(rows.size()) + 1);
  grid.SetFixedRows(1);
  for (int c = 0; c < cols; ++c) grid.SetCell(c, 0, QStringLiteral("h%1").arg(c));
  for (int r = 0; r < rows.size(); ++r) grid.SetRowCells(r + 1, rows[r]);
}

QList<QStringList> dataRows(const TStringGrid& grid) {
  QList<QStringList> rows;
  // Starting at FixedRows skips the header, so the results hold only the rows a sort may move.
  for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) rows.append(grid.Row(r));
  return rows;
}
} // namespace

// Digit runs compare by value, so leading zeros do not count ("x1" equals "x01") and runs longer
// than any machine integer still order correctly, as the 24-digit cases show. The expected values
// are ±2 where a digit run decides and ±1 where another character does. A text that is a prefix of
// the other compares equal.
TEST(NaturalCompare, ComparesDigitRunsAsNumbers) {
  struct { const char* a; const char* b; int expected; } cases[] = {
      {"file2", "file10", -2},   {"file10", "file2", 2},   {"file10", "file10", 0},
      {"abc", "abcd", 0},        {"abcd", "abc", 0},       {"", "x", 0},
      {"x1", "x01", 0},          {"x01a", "x1b", -1},      {"a", "b", -1},
      {"b", "a", 1},             {"a1", "ab", -1},         {"ab", "a1", 1},
      {"v1.10", "v1.9", 2},      {"2024-01-05", "2024-01-10", -2},
      {"123456789012345678901234", "123456789012345678901235", -2},
      {"a99999999999999999999999", "a100000000000000000000000", -2},
  };
  for (const auto& c : cases) EXPECT_EQ(NaturalCompare(q(c.a), q(c.b)), c.expected) << c.a << " vs " << c.b;
}

TEST(NaturalCompare, ComparesOtherCharactersByTheLocale) {
  // The locale orders letters alphabetically before case, unlike their codes ('B' < 'a').
  EXPECT_LT(NaturalCompare(q("a"), q("B")), 0);
  EXPECT_GT(NaturalCompare(q("B"), q("a")), 0);
  EXPECT_NE(NaturalCompare(q("a"), q("A")), 0);  // case-sensitive
  // QLocale::setDefault changes the process-wide default, so any test that runs later in this
  // process sees the Slovak locale. In it 'Č' sorts between C and D, while by code point it would
  // come after 'D'.
  QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
  EXPECT_LT(NaturalCompare(q("Čaj"), q("Dub")), 0);
  EXPECT_GT(NaturalCompare(q("Dub"), q("Čaj")), 0);
}

TEST(GridSort, UsporiadajPoleSortsDataRowsNaturallyAndMovesWholeRows) {
  TStringGrid grid;
  fill(grid, {{"x", "file10", "ten"}, {"x", "file2", "two"}, {"x", "File1", "one"}, {"x", "file3", "three"}});
  // Rows are ordered by column 1 with digit runs as numbers, so 'file10' ends last. Columns 0 and
  // 2 travel with their row.
  UsporiadajPole(grid, 1, TypText);
  EXPECT_EQ(grid.Row(0), QStringList({"h0", "h1", "h2"}));  // the header stays
  const QList<QStringList> expected = {
      {"x", "File1", "one"}, {"x", "file2", "two"}, {"x", "file3", "three"}, {"x", "file10", "ten"}};
  EXPECT_EQ(dataRows(grid), expected);
}

TEST(GridSort, SortsByUpToThreeKeys) {
  TStringGrid grid;
  // Key columns are 1 first, then the fifth argument (2), then the fourth (3). The two Novák/Peter
  // rows tie on two keys, and the third key puts 4 before 30 by value.
  fill(grid, {{".", "Novák", "Peter", "30"},
              {".", "Adams", "Zoe", "5"},
              {".", "Novák", "Anna", "41"},
              {".", "Novák", "Peter", "4"},
              {".", "adams", "Bob", "7"}});
  // Surname, then first name, then age.
  UsporiadajPole(grid, 1, TypText, 3, 2);
  const QList<QStringList> expected = {{".", "adams", "Bob", "7"},
                                       {".", "Adams", "Zoe", "5"},
                                       {".", "Novák", "Anna", "41"},
                                       {".", "Novák", "Peter", "4"},
                                       {".", "Novák", "Peter", "30"}};
  EXPECT_EQ(dataRows(grid), expected);
}

TEST(GridSort, OnlyATextPivotCarriesTheFurtherKeys) {
  // Two rows equal in the first key and out of order in the second.
  TStringGrid text;
  fill(text, {{".", "1", "a"}, {".", "1", "b"}});
  // With a text first key the pivot carries column 2 as well, so rows already ordered by it stay
  // put.
  UsporiadajPole(text, 1, TypText, -1, 2);
  EXPECT_EQ(dataRows(text), (QList<QStringList>{{".", "1", "a"}, {".", "1", "b"}}));
  // For numbers the pivot is the first key alone, so both rows equal it and are swapped.
  TStringGrid number;
  fill(number, {{".", "1", "a"}, {".", "1", "b"}});
  UsporiadajPole(number, 1, TypCislo, -1, 2);
  EXPECT_EQ(dataRows(number), (QList<QStringList>{{".", "1", "b"}, {".", "1", "a"}}));
}

TEST(GridSort, SortsNumbersAndDates) {
  TStringGrid numbers;
  fill(numbers, {{"100"}, {"20"}, {"3"}, {"0"}, {"1000"}});
  // TypCislo compares by value, so '1000' follows '100' and '20' follows '3'.
  UsporiadajPole(numbers, 0, TypCislo);
  EXPECT_EQ(dataRows(numbers), (QList<QStringList>{{"0"}, {"3"}, {"20"}, {"100"}, {"1000"}}));
  TStringGrid dates;
  fill(dates, {{"2024-01-10"}, {"2023-12-31"}, {"2024-01-05"}});
  // The 2023 date moves ahead of both 2024 dates, and the two January 2024 dates keep day order.
  UsporiadajPole(dates, 0, TypDatum);
  EXPECT_EQ(dataRows(dates), (QList<QStringList>{{"2023-12-31"}, {"2024-01-05"}, {"2024-01-10"}}));
}

TEST(GridSort, QSortSortsOnlyTheGivenRows) {
  TStringGrid grid;
  fill(grid, {{"e"}, {"d"}, {"c"}, {"b"}, {"a"}});
  QSort(grid, 2, 4, -1, -1, TypText, 0);  // rows 2..4: d, c, b
  // The bounds are grid rows, with the header as row 0 and both ends included. So only d, c and b
  // turn into b, c, d, while e and a keep their places.
  EXPECT_EQ(dataRows(grid), (QList<QStringList>{{"e"}, {"b"}, {"c"}, {"d"}, {"a"}}));
  QSort(grid, 3, 99, -1, -1, TypText, 0);  // a range past the end is cut to the grid
  // Cut to rows 3..5, the run c, d, a sorts to a, c, d behind the untouched e and b.
  EXPECT_EQ(dataRows(grid), (QList<QStringList>{{"e"}, {"b"}, {"a"}, {"c"}, {"d"}}));
}

TEST(GridSort, EmptyAndSingleRowGridsStayAsTheyAre) {
  TStringGrid headerOnly;
  fill(headerOnly, {});
  // With zero data rows there is nothing below the header to sort, and the header row must
  // survive.
  UsporiadajPole(headerOnly, 0, TypText);
  EXPECT_EQ(headerOnly.RowCount(), 1);
  TStringGrid one;
  fill(one, {{"only"}});
  UsporiadajPole(one, 0, TypText);
  EXPECT_EQ(dataRows(one), (QList<QStringList>{{"only"}}));
}

TEST(GridSort, ManyRowsComeOutOrderedAndComplete) {
  TStringGrid grid;
  QList<QStringList> rows;
  // A fixed seed makes the 3000 rows the same on every run.
  QRandomGenerator random(42);
  for (int i = 0; i < 3000; ++i) {
    const int n = static_cast<int>(random.bounded(500));  // many equal keys
    // The second cell is the row's original index, so every row is distinct and the check at the
    // end can tell a lost row from a duplicated one.
    rows.append({QStringLiteral("item%1").arg(n), QString::number(i)});
  }
  fill(grid, rows);
  UsporiadajPole(grid, 0, TypText);
  const QList<QStringList> sorted = dataRows(grid);
  // Each neighbouring pair must be non-decreasing under NaturalCompare of the uppercased key.
  // ASSERT stops at the first failure instead of reporting thousands.
  for (int i = 1; i < sorted.size(); ++i)
    ASSERT_LE(NaturalCompare(Ucase(sorted[i - 1][0]), Ucase(sorted[i][0])), 0) << i;
  QStringList before;
  QStringList after;
  for (const QStringList& r : rows) before.append(r.join(u'|'));
  for (const QStringList& r : sorted) after.append(r.join(u'|'));
  // Sorting both joined lists makes the comparison ignore order. Equality then means the sort
  // moved whole rows without losing, duplicating or mixing their cells.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}
