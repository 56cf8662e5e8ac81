// SPDX-License-Identifier: GPL-3.0-or-later
// The speed test's grid: labels, MAX/MIN marks, deleting a column and the CSV text.
#include "query/SpeedTestGrid.h"

#include "foundation/grid/TStringGrid.h"
#include "support/CaseName.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// A grid with one run column per average ("" = a run that did not end).
void FillAverages(TStringGrid& grid, const QStringList& averages) {
  // Passing true for the first run makes SpeedTestNewColumn reuse the empty column 1 that
  // SpeedTestGridInit leaves, so run i ends up in column i + 1 and the grid has averages.size() +
  // 1 columns.
  SpeedTestGridInit(grid, 100);
  for (qsizetype i = 0; i < averages.size(); ++i) {
    const int col = SpeedTestNewColumn(grid, i == 0, QStringLiteral("SELECT %1").arg(i));
    // An empty entry leaves ROW_AVG unset, which is how a run that never finished looks to
    // SpeedTestMarks.
    if (!averages.at(i).isEmpty()) grid.SetCell(col, ROW_AVG, averages.at(i));
  }
}

// One mark case: the averages to write, and the ROW_MAX and ROW_MIN texts expected for each run
// column, in column order.
struct TMarkCase {
  const char* name;
  QStringList averages;
  QStringList max;
  QStringList min;
};

// Worked numbers: 3 ms against a 2 ms minimum is 1.5 times, so "MIN + 50%"; 41/40 is 2.5% and
// 45/40 is 12.5%, and both halves round to the even percentage (2 and 12); with a minimum of 0 no
// percentage exists, so the gap is written in ms.
const TMarkCase kMarkCases[] = {
    {"the faster run is MIN, the other 50% above", {"2 ms", "3 ms"}, {"", "MAX"}, {"MIN", "MIN + 50%"}},
    {"equal runs are both MIN and MAX", {"2.5 ms", "2.5 ms"}, {"MAX", "MAX"}, {"MIN", "MIN"}},
    {"halves round to even", {"40 ms", "41 ms", "45 ms"}, {"", "", "MAX"}, {"MIN", "MIN + 2%", "MIN + 12%"}},
    {"a smallest of 0 gives the difference in ms", {"0 ms", "0.25 ms"}, {"", "MAX"}, {"MIN", "MIN + 0.25 ms"}},
    {"a run without an average gets no mark", {"4 ms", "", "5 ms"}, {"", "", "MAX"}, {"MIN", "", "MIN + 25%"}},
};

class SpeedTestMarkCases : public ::testing::TestWithParam<TMarkCase> {};

TEST_P(SpeedTestMarkCases, MarksTheAverages) {
  const TMarkCase& c = GetParam();
  TStringGrid grid;
  FillAverages(grid, c.averages);
  // SpeedTestMarks fills ROW_MAX and ROW_MIN for every run column from the ROW_AVG texts written
  // above.
  SpeedTestMarks(grid);
  QStringList max;
  QStringList min;
  // Column 0 holds the row labels, so the marks are collected from column 1 on.
  for (int col = 1; col < grid.ColCount(); ++col) {
    max.append(grid.Cell(col, ROW_MAX));
    min.append(grid.Cell(col, ROW_MIN));
  }
  EXPECT_EQ(max, c.max);
  EXPECT_EQ(min, c.min);
  // A zero or missing minimum must never leak a division result such as inf or nan into a mark.
  for (const QString& mark : min) {
    EXPECT_FALSE(mark.contains(QStringLiteral("inf")) || mark.contains(QStringLiteral("nan"))) << mark.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedTestMarkCases, ::testing::ValuesIn(kMarkCases), TCaseName());

// With 15 runs the init writes a run count label for each block in column 0, the text labels for
// the average and MIN rows, and leaves one empty run column.
TEST(SpeedTestGrid, LabelsTheBlocksByTheirRunCount) {
  TStringGrid grid;
  SpeedTestGridInit(grid, 15);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), kSpeedTestRows);
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("1x"));
  EXPECT_EQ(grid.Cell(0, 5), QStringLiteral("7x"));
  EXPECT_EQ(grid.Cell(0, 10), QStringLiteral("15x"));
  EXPECT_EQ(grid.Cell(0, ROW_AVG), QStringLiteral("1 query (avg): "));
  EXPECT_EQ(grid.Cell(0, ROW_MIN), QStringLiteral("MIN"));
  // Passing false appends a new column after column 1, sets its width to kSpeedTestColWidth and
  // puts the statement in row 0.
  const int second = SpeedTestNewColumn(grid, false, QStringLiteral("SELECT 2"));
  EXPECT_EQ(second, 2);
  EXPECT_EQ(grid.ColWidth(second), kSpeedTestColWidth);
  EXPECT_EQ(grid.Cell(second, 0), QStringLiteral("SELECT 2"));
}

// Averages 2, 3 and 1 ms: the minimum is 1 ms, so column 1 reads "MIN + 100%". Deleting the 1 ms
// column marks again, so 2 ms becomes MIN and 3 ms MAX. Once a single run column is left it cannot
// be deleted, and the label column 0 never can.
TEST(SpeedTestGrid, DeletingAColumnMarksAgainButKeepsTheLast) {
  TStringGrid grid;
  FillAverages(grid, {"2 ms", "3 ms", "1 ms"});
  SpeedTestMarks(grid);
  EXPECT_EQ(grid.Cell(1, ROW_MIN), QStringLiteral("MIN + 100%"));
  ASSERT_TRUE(SpeedTestDeleteColumn(grid, 3));
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.Cell(1, ROW_MIN), QStringLiteral("MIN"));
  EXPECT_EQ(grid.Cell(2, ROW_MAX), QStringLiteral("MAX"));
  ASSERT_TRUE(SpeedTestDeleteColumn(grid, 1));
  EXPECT_EQ(grid.Cell(1, ROW_MIN), QStringLiteral("MIN"));
  EXPECT_FALSE(SpeedTestDeleteColumn(grid, 1));
  EXPECT_FALSE(SpeedTestDeleteColumn(grid, 0));
  EXPECT_EQ(grid.ColCount(), 2);
}

// Reads CSV text as written: quoted cells, ";" between them, CR LF after each row.
QList<QStringList> ReadSpeedCsv(const QString& csv) {
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  // A small state machine: quoted is true between an opening and a closing quote, and only quoted
  // text may contain ";", quotes or line breaks.
  for (qsizetype i = 0; i < csv.size(); ++i) {
    const QChar c = csv.at(i);
    if (quoted) {
      // Inside quotes a doubled quote stands for one literal quote character and does not close
      // the cell.
      if (c == QLatin1Char('"') && i + 1 < csv.size() && csv.at(i + 1) == QLatin1Char('"')) {
        cell += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(';')) {
      row.append(cell);
      cell.clear();
    } else if (c == QLatin1Char('\r') && csv.mid(i, 2) == QLatin1String("\r\n")) {
      row.append(cell);
      cell.clear();
      rows.append(row);
      row.clear();
      ++i;
    } else {
      // Any other character outside quotes means a cell was written without its quotes.
      ADD_FAILURE() << "text outside quotes at " << i;
    }
  }
  // The text must end right after a row's CR LF, outside quotes, with nothing left over.
  EXPECT_TRUE(cell.isEmpty() && row.isEmpty() && !quoted);
  return rows;
}

TEST(SpeedTestGrid, TheCsvReadsBackCellForCell) {
  TStringGrid grid;
  FillAverages(grid, {"2 ms", "3 ms"});
  // A statement holding a ";", quotes and a CR LF checks that the CSV quoting keeps all three
  // inside one cell.
  grid.SetCell(1, 0, QStringLiteral("SELECT 'a;b', \"c\"\r\nFROM t"));
  // A cell made only of two quotes must come back as exactly those two characters.
  grid.SetCell(2, 1, QStringLiteral("\"\""));
  const QList<QStringList> rows = ReadSpeedCsv(SpeedTestCsv(grid));
  ASSERT_EQ(rows.size(), grid.RowCount());
  // Every CSV row must equal the grid row cell for cell, so the row index is printed on a
  // mismatch.
  for (int row = 0; row < grid.RowCount(); ++row) EXPECT_EQ(rows.at(row), grid.Row(row)) << row;
}
} // namespace
