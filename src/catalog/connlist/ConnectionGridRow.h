// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns of the databases grid and how one registered connection fills a row of it.
// Row 0 holds the header; a row is tied to its connection only by the id in column 8.
// The password column holds only a mask: the password itself stays in the record, so
// nothing that reads the grid (copying, sorting, screen readers) ever sees it.
#include <QStringList>

class TDb;
class TStringGrid;

enum TConnectionColumn : int {
  kColOn = 0,            // "1" active, "0" inactive
  kColName = 1,
  kColSize = 2,          // the database's size, drawn only
  kColHost = 3,
  kColUser = 4,
  kColDatabase = 5,
  kColPassword = 6,      // "*******" for any password, empty without one
  kColDriverId = 7,
  kColId = 8,            // the key into the registry; cannot be selected
  kColDepDirectory = 9,
  kColDepMask = 10,
  kConnectionColCount = 11
};

// The header texts of the eleven columns.
QStringList ConnectionGridHeader();

// What the password column shows: "*******" for any non-empty password.
QString MaskedPassword(const QString& password);

// Writes the record into a grid row (column 0 `active` as a number; column 2 stays empty;
// the password masked).
void assignToStringGrid(const TDb& db, TStringGrid& grid, int row);

// Takes a cell's text into the record field of its column; column 0 is read as an
// integer. Columns 2, 6 (the mask), 9 and 10 write nothing back.
void WriteCellToDb(TDb& db, int col, const QString& text);
