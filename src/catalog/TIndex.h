// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One index of a table as the catalog lists it.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TIndex {
public:
  QString table;
  QString name;          // "---" for an MS SQL heap without a name
  QString indexType;     // INDEX_TYPE (MySQL), type_desc (MS SQL), "pk" (SQLite primary key)
  QString columns;       // key columns in key order: ", " between them on MS SQL, "," elsewhere
  bool is_unique = false;
  bool is_primaryKey = false;

  // Column tests: whole column names of getColumns compared ignoring letter case.
  bool containColumn(const QString& column) const;
  bool containColumnInFirstPlace(const QString& column) const;
  bool containColumnInNotTheFirstPlace(const QString& column) const;
  // The key columns, split at commas only (a column name may hold blanks), without the
  // blanks around each.
  QStringList getColumns() const;
  // The same without the column MANDANT.
  QStringList getColumns2() const;
  // Image of the main window's image list: 0 primary key, 16 unique, 17 other.
  int getImageIndex() const;
};

using TIndexList = std::vector<std::unique_ptr<TIndex>>;
