// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables grid's filter: the search text (a part of a name, a quoted name or a pasted
// list of quoted names), the "T"/"V" toggles and favourites-only. Grid row r shows table
// r-1 of the catalog's list; rows are hidden (height -1), never removed.
#include <QString>
#include <QStringList>

class TDb;
class TStringGrid;
class TTable;

struct TTableFilter {
  QString text;                 // the search box
  bool tablesOn = false;        // "T"
  bool viewsOn = false;         // "V"
  bool favouritesOnly = false;  // the connection's highlightingTables
};

// One search text prepared once for a whole grid.
class TTableMatcher {
public:
  TTableMatcher(const TDb& db, const TTableFilter& filter);
  bool Passes(const TTable& table) const;

private:
  const TDb& db_;
  TTableFilter filter_;
  QString upperText_;
  QStringList list_;  // searchStringToListBox's names
};

// Shows the data rows whose table passes and hides the others; returns the rows shown.
// Nothing is changed (0 is returned) unless the grid holds one row per table of `db` plus
// the header.
int FilterTableRows(TStringGrid& grid, const TDb& db, const TTableFilter& filter);
