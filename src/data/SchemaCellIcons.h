// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the schema grids place their pictures: the marker cell of a table (its keys), the
// marker cell of a column (its indexes and keys) and the name cell of a described table.
#include "catalog/TIndex.h"
#include "data/DataCellStyle.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDb;
class TTable;

// The picture of an index: primary key, unique or other.
THeaderIcon IndexIcon(const TIndex& index);

// A table's marker cell: a key to another table at 4 px, a key from another table at 11 px.
QList<THeaderIconPlace> TableMarkIcons(bool outgoing, bool incoming, int cellLeft);

// A column's marker cell: each index holding the column, in index order, 15 px apart from
// 3 px; an index of several columns adds its first-column or later-column mark 3 px right and
// 5 px down; then a key to another table at 42 px and a key from another table at 57 px.
QList<THeaderIconPlace> ColumnMarkIcons(const TIndexList* indexes, const QString& column, bool outgoing, bool incoming,
                                        int cellLeft);

// A described table's name cell: the comment picture 3 px right of the drawn name.
THeaderIconPlace CommentIcon(int cellLeft, int nameInset, int nameWidth);

// The marker-cell pictures of the columns `columns` of `table`, one list per column, x from
// the cell's left edge; empty lists for a view or a connection that is not active.
QList<QList<THeaderIconPlace>> ColumnGridIcons(TDb& db, const TTable& table, const QStringList& columns);
