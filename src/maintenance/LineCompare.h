// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line comparer's grid: two texts side by side, line by line, each side with its own
// line numbers. The comparison walks both lists together and, where a line of one side
// turns up a few lines further down the other side, shows the lines skipped over as
// one-sided rows so that the two sides meet again.
//
// Row 0 is the header (column 1 the left name, column 3 the right name); every data row
// holds the left number, the left text, the right number and the right text. A side that
// had no line in a row shows no number there.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class TStringGrid;

constexpr int kLineLeftNumberCol = 0;
constexpr int kLineLeftTextCol = 1;
constexpr int kLineRightNumberCol = 2;
constexpr int kLineRightTextCol = 3;

// Looks no further than this many lines ahead for a line to meet again.
constexpr int kLineResyncWindow = 15;

// Fills the grid (four columns, one fixed row) with the comparison of the two lists.
void LoadLineComparison(TStringGrid& grid, const QString& leftName, const QStringList& left,
                        const QStringList& right, const QString& rightName);

// The lines of a script as the comparer takes them: split at line feeds, a carriage return
// before one dropped.
QStringList ComparerLines(const QString& text);

// True when the data row's two texts differ; with `hideWhitespace` two adjacent blanks count
// as one.
bool LinesDiffer(const TStringGrid& grid, int row, bool hideWhitespace);

// The background of the text cells of a data row that is drawn as different: 66FFBB with
// both numbers, BBBBFF with only the left number, FFDD88 without a left number. None for a
// row whose texts are equal.
std::optional<QColor> LineRowColor(const TStringGrid& grid, int row, bool hideWhitespace);
