// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database comparer's result grid: one row per table name (letter case counts), with
// the table's size in either database, their difference and, when the structure is
// compared, the lengths of the two creation scripts.
//
// Sizes are kept as plain byte counts, so that they sort as numbers; the drawing shows
// them as size texts (SizeCellText).
#include <QHash>
#include <QString>
#include <optional>

class TStringGrid;

constexpr int kCmpNameCol = 0;
constexpr int kCmpSize1Col = 1;
constexpr int kCmpSize2Col = 2;
constexpr int kCmpDataCol = 3;
constexpr int kCmpStructure1Col = 4;
constexpr int kCmpStructure2Col = 5;
constexpr int kCmpStructureCol = 6;
constexpr int kCmpColumns = 7;

inline const QString kCmpNotFound = QStringLiteral("not found");
inline const QString kCmpDifference = QStringLiteral("difference");

// Header row only: "", the two connection names, "Data", "Structure 1", "Structure 2",
// "Structure"; columns 1-3 100 px wide, 4 and 5 hidden, 6 100 px with the structure
// compared and hidden otherwise.
void StartCompareGrid(TStringGrid& grid, const QString& name1, const QString& name2, bool structure);

// A table of the first database: a new row with its size, "not found" for the second and
// the script length when given.
void AddFirstSideTable(TStringGrid& grid, const QString& name, qint64 size, std::optional<qsizetype> scriptLength);

// The rows of the first database's tables by name, for matching the second side's tables.
QHash<QString, int> CompareRowsByName(const TStringGrid& grid);

// A table of the second database: fills the row of the same name (found in `rows`: size,
// difference, script length, "difference" when the lengths differ), or appends a row with
// "not found" for the first database.
void AddSecondSideTable(TStringGrid& grid, const QHash<QString, int>& rows, const QString& name, qint64 size,
                        std::optional<qsizetype> scriptLength);

// The "Data" text: "+" or "-" and the size text of the difference (second - first), empty
// when equal, "error" when the first is not a number.
QString SizeDifferenceText(const QString& size1, const QString& size2);

// The text a size cell shows: a number as a size text ("1,50 KB"), anything else as it is.
QString SizeCellText(const QString& cell);

// Sorts the data rows by a column: the name as text, any other column as numbers with the
// name as second key.
void SortCompareGrid(TStringGrid& grid, int col);
