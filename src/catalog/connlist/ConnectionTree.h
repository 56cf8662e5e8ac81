// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Hosts" and "Drivers" trees of the connection list: the active connections of the
// grid, in grid order, grouped by host (`hostIp`) or by driver id. Groups whose texts differ
// only in letter case are one group, named as first met. Inactive connections are left out.
#include <QList>
#include <QString>

class TConnectionList;
class TDb;

enum class TTreeGrouping { Hosts, Drivers };

struct TConnectionTreeGroup {
  QString text;
  QList<TDb*> connections;
};

// The group text of a connection under a grouping.
QString TreeGroupText(const TDb& db, TTreeGrouping grouping);
// The index of the first group whose text, lower-cased, equals `text` lower-cased; -1.
int TreeViewFindNode(const QList<TConnectionTreeGroup>& groups, const QString& text);
// The groups and their connections, built from the grid's rows.
QList<TConnectionTreeGroup> ConnectionTreeGroups(TConnectionList& list, TTreeGrouping grouping);
