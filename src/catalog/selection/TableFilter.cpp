// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/TableFilter.h"

#include "catalog/TDb.h"
#include "catalog/selection/GridRowFilter.h"
#include "catalog/selection/QuotedNameList.h"
#include "foundation/grid/TStringGrid.h"

// The search text is upper-cased once and its list of names built once, so each row's test below
// only compares strings.
TTableMatcher::TTableMatcher(const TDb& db, const TTableFilter& filter)
    : db_(db), filter_(filter), upperText_(filter.text.toUpper()), list_(searchStringToListBox(db, filter.text)) {}

bool TTableMatcher::Passes(const TTable& table) const {
  bool match = false;
  const QString upperName = table.Name.toUpper();
  // A search text that yields a list of names matches by exact membership only. Otherwise an empty
  // text matches every table, and so does a part of the name or the quoted name. For example,
  // "ORD" matches "orders".
  if (!list_.isEmpty()) {
    match = list_.contains(upperName);
  } else {
    // The quoted form is at least two characters longer than the name: only then is it built.
    match = upperText_.isEmpty() || upperName.contains(upperText_) ||
            (upperText_.size() >= upperName.size() + 2 && upperText_ == db_.fTable(upperName));
  }
  // The text match must also pass the "T"/"V" toggles through isHiddenObject, and, with
  // favourites-only on, the table's highlighting flag.
  return match && table.isHiddenObject(filter_.tablesOn, filter_.viewsOn) &&
         (!filter_.favouritesOnly || table.highlighting);
}

int FilterTableRows(TStringGrid& grid, const TDb& db, const TTableFilter& filter) {
  // For example, 5 tables need exactly 6 grid rows. A grid of any other size, or a missing table
  // list, is left untouched.
  if (!db.tables || grid.RowCount() != static_cast<int>(db.tables->size()) + 1) return 0;
  const TTableMatcher matcher(db, filter);
  const TTableList& tables = *db.tables;
  // Data row r tests table r-1, so row 1 is table 0.
  return FilterGridRowsBy(grid, [&](int row) { return matcher.Passes(*tables[static_cast<size_t>(row - 1)]); });
}
