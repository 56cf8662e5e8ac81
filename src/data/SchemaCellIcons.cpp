// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SchemaCellIcons.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TTable.h"

#include <algorithm>

THeaderIcon IndexIcon(const TIndex& index) {
  if (index.is_primaryKey) return THeaderIcon::IndexPrimary;
  // The primary-key picture takes precedence over unique: a primary index shows as primary only.
  return index.is_unique ? THeaderIcon::IndexUnique : THeaderIcon::Index;
}

QList<THeaderIconPlace> TableMarkIcons(bool outgoing, bool incoming, int cellLeft) {
  QList<THeaderIconPlace> icons;
  if (outgoing) icons.append({THeaderIcon::References, cellLeft + 4});
  // Both marks can appear together: the one for a key to another table at +4, the one for a key
  // from another table at +11.
  if (incoming) icons.append({THeaderIcon::Referenced, cellLeft + 11});
  return icons;
}

QList<THeaderIconPlace> ColumnMarkIcons(const TIndexList* indexes, const QString& column, bool outgoing, bool incoming,
                                        int cellLeft) {
  QList<THeaderIconPlace> icons;
  // For a column in two indexes, the first index is at cellLeft + 3 and the second at + 18. A mark
  // for several columns sits at + 6 and + 21, with the third value 5.
  int x = cellLeft + 3;
  if (indexes != nullptr) {
    for (const auto& index : *indexes) {
      if (!index->containColumn(column)) continue;
      icons.append({IndexIcon(*index), x});
      // The first-column or later-column mark is shown only for indexes of more than one column.
      if (index->getColumns().size() > 1) {
        const bool first = index->containColumnInFirstPlace(column);
        icons.append({first ? THeaderIcon::IndexFirstColumn : THeaderIcon::IndexLaterColumn, x + 3, 5});
      }
      x += 15;
    }
  }
  // The key marks keep fixed places, however many index pictures come before them.
  if (outgoing) icons.append({THeaderIcon::References, cellLeft + 42});
  if (incoming) icons.append({THeaderIcon::Referenced, cellLeft + 57});
  return icons;
}

THeaderIconPlace CommentIcon(int cellLeft, int nameInset, int nameWidth) {
  return {THeaderIcon::Comment, cellLeft + nameInset + nameWidth + 3};
}

QList<QList<THeaderIconPlace>> ColumnGridIcons(TDb& db, const TTable& table, const QStringList& columns) {
  QList<QList<THeaderIconPlace>> icons(columns.size());
  // One list per column is returned even here, so callers can index the result by column.
  if (db.active != 1 || !table.isTable()) return icons;
  const TIndexList* indexes = db.GetIndexes(table.Name);
  const QList<TFk*> outgoing = db.GetFksFrom(table.Name);
  const TFkList* incoming = db.GetFks(table.Name);
  for (qsizetype i = 0; i < columns.size(); ++i) {
    const QString& column = columns.at(i);
    // `from`: some key of this table contains the column. `to`: some key of another table
    // references it.
    const bool from = std::any_of(outgoing.begin(), outgoing.end(), [&](const TFk* fk) { return fk->ContainsColumn(column); });
    const bool to = incoming != nullptr && std::any_of(incoming->begin(), incoming->end(), [&](const auto& fk) {
                      return fk->ContainsReferencedColumn(column);
                    });
    // cellLeft 0 makes every x relative to the cell's left edge.
    icons[i] = ColumnMarkIcons(indexes, column, from, to, 0);
  }
  return icons;
}
