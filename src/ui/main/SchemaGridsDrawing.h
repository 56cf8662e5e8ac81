// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the tables and routines grids draw. The tables grid: the favourites tint of the marker column (its header cell while
// favourites-only is on), the name on the search tint while the search box holds text, and
// in the "Size" column a bar as long as the table is large against the connection's largest
// table, with the size (or "view") in small print over it.
#include "catalog/selection/TableKeyMarks.h"
#include "data/DataCellStyle.h"
#include "foundation/grid/widgets/TStringGridView.h"

#include <QColor>
#include <functional>

class TDb;

// What the hook reads when it draws; given by the page, which keeps the largest table size
// it took once when it filled the grid (drawing never walks the table list).
struct TTablesGridDrawSource {
  std::function<TDb*()> db;            // the connection whose tables the grid holds
  std::function<qint64()> largest;     // the largest table size of that fill
  std::function<bool()> searching;     // the search box holds text
  std::function<const TTableKeyMarks&()> keys;  // the tables' keys of that fill
};

const QColor& FavouriteColour();
const QColor& SearchTint();

TDrawCellHook TablesGridDrawHook(const TTablesGridDrawSource& source, const QWidget* view);

// The routines grid: the marker column's header cell tinted while favourites-only is on, a
// favourite's marker cell tinted, the names on the search tint while the box holds text.
struct TFunctionsGridDrawSource {
  std::function<TDb*()> db;         // the connection whose routines the grid holds (none: not loaded)
  std::function<bool()> searching;  // the search box holds text
};
TDrawCellHook FunctionsGridDrawHook(const TFunctionsGridDrawSource& source, const QWidget* view);

// The columns grid of a table: the marker cell on the search tint while the column search
// holds text, with the pictures of the column's indexes and keys, placed when the grid was
// filled (x from the cell's left edge).
struct TColumnsGridDrawSource {
  std::function<const QList<QList<THeaderIconPlace>>&()> icons;  // per data row, from row 1
  std::function<bool()> searching;                               // the column search holds text
};
TDrawCellHook ColumnsGridDrawHook(const TColumnsGridDrawSource& source, const QWidget* view);

// The foreign-key grids: the "Table" column on silver, from 5 px left of the cell.
TDrawCellHook KeyGridDrawHook(const TStringGrid& grid);
