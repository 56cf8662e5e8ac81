// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sampler's grids: the process records (QaGrid, 13 columns, hidden), the statement
// groups (QaSql: the group's time and example) and the variants of one group shown by
// "Analyze query" (the first 11 columns of the process rows of that group). Row 0 of each
// holds the column names; an emptied grid has that row only.
#include <QString>

class TStringGrid;
class TprocessList;
class TprocessSqlList;

inline constexpr int kQaGridColumns = 13;
inline constexpr int kQaGridSqlColumn = 12;  // the normalised statement
inline constexpr int kVariantColumns = 11;

// Sets up the grids' columns, their names and widths, with no data row.
void PrepareQaGrid(TStringGrid& grid);
void PrepareQaSql(TStringGrid& grid);

// The display step: the processes sorted by count into QaGrid, then the groups rebuilt
// from them, sorted by time, into QaSql (group i of `groups` is row i + 1).
void ShowProcesses(TprocessList& processes, TprocessSqlList& groups, TStringGrid& qaGrid, TStringGrid& qaSql);

// The rows of `qaGrid` whose normalised statement is `sql`, as variants (first 11 columns);
// returns how many there are.
int FillVariants(const TStringGrid& qaGrid, const QString& sql, TStringGrid& variants);
