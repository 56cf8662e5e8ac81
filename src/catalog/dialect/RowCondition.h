// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The WHERE condition that identifies data-grid rows for UPDATE and DELETE. The grid is a
// data grid: row 0 holds the column names (compared after trimming), column 0 the row
// marker, NULL cells the marker nullV and large-object cells "(blob)". Columns the grid
// hides are still read: their cells hold the loaded values.
#include <QString>

class TDb;
class TStringGrid;

struct TRowCondition {
  QString where;       // empty: no condition (nothing may be changed)
  bool byKey = false;  // every row identified by its primary key
  // Why there is no condition, or, for a table without primary key, that the condition
  // compares all values and so also matches other rows with the same values.
  QString problem;
};

// The condition of the grid's selected rows (selection top to bottom), each row's part in
// parentheses, joined by " OR ". Rows the grid hides and rows that were not loaded
// (markers "+" and "x") are left out. A table with a primary key is matched on all of its
// key columns, which the grid must hold; a table without one on every column of the grid
// except large objects. Empty when the grid's current row is the header row.
TRowCondition SqlWhereRowsCondition(TDb& db, const QString& TableName, const TStringGrid& Grid);
QString SqlWhereRowsUnique(TDb& db, const QString& TableName, const TStringGrid& Grid);
// The primary-key condition of one row, without parentheses; empty when the grid's current
// row is the header row or the grid does not hold the whole key.
QString SqlWhereOneRowUnique(TDb& db, const QString& TableName, const TStringGrid& Grid, int rowIndex);
