// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/ConnectionTree.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"

QString TreeGroupText(const TDb& db, TTreeGrouping grouping) {
  return grouping == TTreeGrouping::Hosts ? db.hostIp : db.driverId;
}

int TreeViewFindNode(const QList<TConnectionTreeGroup>& groups, const QString& text) {
  // Both sides are lower-cased and searched linearly, so the first case-insensitive match wins.
  const QString wanted = text.toLower();
  for (int i = 0; i < groups.size(); ++i) {
    if (groups.at(i).text.toLower() == wanted) return i;
  }
  return -1;
}

QList<TConnectionTreeGroup> ConnectionTreeGroups(TConnectionList& list, TTreeGrouping grouping) {
  QList<TConnectionTreeGroup> groups;
  // Starts at row 1, skipping the header row. Rows without a record, or whose active is anything
  // but 1, are left out.
  for (int r = 1; r < list.Grid().RowCount(); ++r) {
    TDb* db = list.GetDbByRow(r);
    if (!db || db->active != 1) continue;
    const QString text = TreeGroupText(*db, grouping);
    int index = TreeViewFindNode(groups, text);
    if (index < 0) {
      // A new group takes the text of its first connection; later texts differing only in case
      // join it under that name.
      groups.append(TConnectionTreeGroup{text, {}});
      index = static_cast<int>(groups.size()) - 1;
    }
    groups[index].connections.append(db);
  }
  return groups;
}
