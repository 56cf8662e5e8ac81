#pragma once
// The plain search of the routines grid: which rows a search text leaves shown. Rows are
// never removed: a row that does not match gets height -1, a matching one the grid's
// default height.
#include <QString>

class TStringGrid;

// What a name is compared with: the text upper-cased; a text starting with "[" stands for
// the part between "[" and "]".
QString RoutineSearchKey(const QString& text);

// An empty key matches every name; otherwise the upper-cased name must contain it.
bool RoutineNameMatches(const QString& name, const QString& key);

// Shows the data rows (below the fixed rows) whose cell in `nameCol` matches `text` and
// hides the others; returns the number of rows shown.
int FilterRoutineRows(TStringGrid& grid, int nameCol, const QString& text);
