// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constraint dialog's pairing grid: column 0 is the grid's row marker; row 0 holds the
// table's name (column 1) and the reference table's name (column 2); every data row pairs
// a column of the table with a column of the reference table.
#include "catalog/schema/ForeignKeySql.h"

#include <QString>

class TDb;
class TStringGrid;

constexpr int kPairColumnCol = 1;
constexpr int kPairRefCol = 2;

// The header and exactly one empty data row.
void ResetPairGrid(TStringGrid& grid, const QString& table, const QString& refTable);
// The reference table changed: its name in the header, the referenced column of every data row emptied.
void SetPairGridRefTable(TStringGrid& grid, const QString& refTable);
// Writes a choice into a data cell (an empty choice empties it); when both cells of the
// last row are filled, an empty row is appended.
void ChoosePairCell(TStringGrid& grid, int col, int row, const QString& choice);
// Drops trailing data rows whose two cells are empty; row 1 always stays.
void DropTrailingEmptyPairs(TStringGrid& grid);
// One row per primary-key column of refTable, in column order: the proposed new column
// (TDb::GenerateNiceFkColumn) and the key column. At least one data row stays.
void FillAutoCreatePairs(TStringGrid& grid, TDb& db, const QString& refTable);

struct TPairRows {
  QList<TColumnPair> pairs;  // the rows with both cells filled, in order
  QString problem;           // why the key cannot be made: no complete pair, or a half-filled row
};
TPairRows PairsOf(const TStringGrid& grid);
