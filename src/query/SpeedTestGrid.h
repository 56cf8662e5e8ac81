// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speed test's result grid: column 0 holds the labels, every run a column of its own with
// its statement in row 0, the ten block times in rows 1 to 10, then the total, the average per
// query and the MAX and MIN marks. Also the grid as CSV text.
#include <QString>

class TStringGrid;

constexpr int kSpeedTestBlocks = 10;
constexpr int ROW_SUM = 11;
constexpr int ROW_AVG = 12;
constexpr int ROW_MAX = 13;
constexpr int ROW_MIN = 14;
constexpr int kSpeedTestRows = 15;
constexpr int kSpeedTestColWidth = 300;
constexpr int kSpeedTestLabelWidth = 110;  // "1 query (avg): " whole

// Two columns and the labels: rows 1 to 10 read (iterations × row ÷ 10) + "x", then "sum: ",
// "1 query (avg): ", "MAX" and "MIN".
void SpeedTestGridInit(TStringGrid& grid, int iterations);

// The column of the next run: column 1 for the first one (`firstRun`), else a new column at
// the right; its row 0 holds `sql`, its other cells are emptied.
int SpeedTestNewColumn(TStringGrid& grid, bool firstRun, const QString& sql);

// Writes a run's average per query, in milliseconds, as row 12 reads it.
QString SpeedTestAverageText(double averageMs);

// Marks every column's average (row 12, a number + " ms"): "MAX" in row 13 where it is the
// largest, "MIN" in row 14 where it is the smallest and "MIN + " + the percentage above it
// for the others; with a smallest of 0 ms the others read "MIN + " + their difference in ms.
// Columns without an average (a run that did not end) get no mark.
void SpeedTestMarks(TStringGrid& grid);

// Removes result column `col` when more than one is left (false otherwise) and marks again.
bool SpeedTestDeleteColumn(TStringGrid& grid, int col);

// Every cell in double quotes (inner ones doubled), cells separated by ";", one line per row,
// lines ended by CR LF.
QString SpeedTestCsv(const TStringGrid& grid);
