// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the query builder reads from a connection's catalog for one table: the keys that link
// it to other tables (both ways, SQLite's declared keys and virtual keys among them) and the
// columns of the tables they name. A copy, so the builder keeps working after a catalog refresh.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

class TDb;

struct TSelectKey {
  QString table;            // the referencing table
  QString referencedTable;
  QList<QPair<QString, QString>> pairs;  // referencing column, referenced column, in key order
};

struct TSelectCatalog {
  QString table;                      // the selected table
  std::vector<TSelectKey> incoming;   // keys of other tables (or itself) that reference it
  std::vector<TSelectKey> outgoing;   // its own keys
  // Column names of every table of the connection the keys name (the table itself included);
  // a name missing here is not a table of the connection.
  QHash<QString, QStringList> columns;
};

// Reads the table's keys and the columns of the tables they name through the catalog.
TSelectCatalog ReadSelectCatalog(TDb& db, const QString& table);
