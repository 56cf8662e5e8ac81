#pragma once
// The columns of the databases grid and how one registered connection fills a row of it.
// Row 0 holds the header; a row is tied to its connection only by the id in column 8.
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
  kColPassword = 6,      // drawn masked
  kColDriverId = 7,
  kColId = 8,            // the key into the registry; cannot be selected
  kColDepDirectory = 9,
  kColDepMask = 10,
  kConnectionColCount = 11
};

// The header texts of the eleven columns.
QStringList ConnectionGridHeader();

// Writes the record into a grid row (column 0 `active` as a number; column 2 stays empty).
void assignToStringGrid(const TDb& db, TStringGrid& grid, int row);

// Takes a cell's text into the record field of its column; column 0 is read as an
// integer. Columns 2, 9 and 10 write nothing back.
void WriteCellToDb(TDb& db, int col, const QString& text);
