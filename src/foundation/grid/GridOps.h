// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text grid used as the program's in-memory table: fitting the column widths to their
// text, the grid as tab-separated text, and removing a row or a column.
// Cells are addressed (column, row), 0-based; row 0 holds the column names.
#include <QString>

class TStringGrid;

// Widens the visible (width > 0), non-fixed columns to fit the text of rows 0 to
// min(50, RowCount - 1), measured in the grid's font (a cell's text up to its first line
// feed; an integer above 999 as shown with digit groups, "1 234"). First pass: a column grows
// to its text width + 15, but a growing column stops at 150. Second pass: a column still
// narrower than the room left for it (ClientWidth - 40 - the other visible columns and their
// grid lines) grows to its text width + 15 up to that room. Columns never get narrower; a
// caller that wants a fresh fit sets the widths small first.
void PoleWidthSizes(TStringGrid& Pole);

// Every row, the cells of columns 0 to 3 (always four, empty beyond the grid) joined by tabs;
// rows joined by CR LF, with no line break after the last row.
QString PoleAsString(const TStringGrid& Pole);

// Removes row `Riadok`; the rows below move up and the grid gets one row shorter. A grid of
// one row has that row emptied instead, and so has a grid with only one row beyond the fixed
// ones when `MusiOstatAsponJedenRiadok` is set (the way a freshly filled grid drops its blank
// starter row without ever losing its last data row). A row outside the grid changes nothing.
void PoleOdstranRiadok(TStringGrid& Pole, int Riadok, bool MusiOstatAsponJedenRiadok);

// Removes column `Stlpec`; the columns to its right move left and the grid gets one column
// narrower. A column outside the grid changes nothing.
void PoleOdstranStlpec(TStringGrid& Pole, int Stlpec);

// The text PoleWidthSizes measures for a cell: the text up to the first line feed, an integer
// above 999 written with blanks between groups of three digits.
QString PoleShownText(const QString& cell);
