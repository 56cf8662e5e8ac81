#pragma once
// The search filters of the object grids (tables, routines): rows are never removed; a row
// whose name does not match gets height -1, a matching one the grid's default height.
#include <QString>
#include <functional>

class TDb;
class TStringGrid;

// Shows the data rows (below the fixed rows) whose cell in `nameCol` passes `matches` and
// hides the others; returns the number of rows shown.
int FilterGridRows(TStringGrid& grid, int nameCol, const std::function<bool(const QString& name)>& matches);

// The tables grid's plain search: a name matches when the text is empty, when the upper-cased
// name contains the upper-cased text, or when the upper-cased text is the upper-cased name
// quoted as the connection quotes table names.
bool TableNameMatches(const TDb& db, const QString& name, const QString& text);
