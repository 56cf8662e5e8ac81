// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the rows of catalog statements, shared by the catalog loaders.
#include "foundation/sql/SqlCursor.h"

#include <QString>
#include <exception>

class ISqlRunner;

// A field of the current row by name (letter case ignored) as text; empty when the result
// has no such field.
QString CatalogText(const ISqlRunner& runner, const QString& field);
qint64 CatalogInt(const ISqlRunner& runner, const QString& field);
// A flag as catalogs write it: "YES", a text beginning with "T", "t", "Y" or "y", or a
// number other than 0 (a bit) is true.
bool CatalogBool(const ISqlRunner& runner, const QString& field);

// A column of an open result found once by name (letter case ignored), read row by row as
// text; empty when the result has no such column. Cheaper than CatalogText on long results.
class TCatalogField {
public:
  TCatalogField(const ISqlRunner& r, const QString& name);
  QString Text() const;
  // A flag as CatalogBool reads it.
  bool Flag() const;

private:
  const ISqlRunner& r_;
  int index_;
};

// Writes a failure that the catalog survives (it shows nothing) to the activity log as an
// error entry.
void LogCatalogFailure(const std::exception& failure);

// Shows the given mouse cursor while it lives and then puts the one before back.
class TCatalogCursor {
public:
  explicit TCatalogCursor(TSqlCursor cursor) : before_(CurrentSqlCursor()) { SetSqlCursor(cursor); }
  ~TCatalogCursor() { SetSqlCursor(before_); }
  TCatalogCursor(const TCatalogCursor&) = delete;
  TCatalogCursor& operator=(const TCatalogCursor&) = delete;

private:
  TSqlCursor before_;
};
