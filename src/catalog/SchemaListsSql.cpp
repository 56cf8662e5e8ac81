// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/SchemaListsSql.h"

#include "catalog/KeyCatalogSql.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/TDb.h"
#include "catalog/TableCatalogSql.h"

// Callers use this to decide whether one table's columns and indexes are read alone while the
// schema's load runs; only MySQL/MariaDB and MS SQL answer true.
bool ReadsListsByTable(TEngine engine) {
  switch (engine) {
    case TEngine::MySql:
    case TEngine::MsSql:
      return true;
    case TEngine::Postgres:  // the catalog lists a whole schema's quickly
    case TEngine::Sqlite:    // one table at a time by nature
    case TEngine::Firebird:
      return false;
  }
  // Reached only for a value outside the listed engines; it keeps every path returning.
  return false;
}

// The engines that answer false in ReadsListsByTable get an empty string. On MySQL the one literal
// goes in as a list of one, to the same builder that takes many tables a statement.
QString TableColumnsSql(TEngine engine, const QString& tableLiteral, bool view) {
  switch (engine) {
    case TEngine::MySql:
      return MySqlTablesColumnsSql({tableLiteral});
    case TEngine::MsSql:
      // On MS SQL a view's columns need a statement of their own, so `view` chooses between the
      // two builders.
      return view ? MsSqlViewColumnsSql(tableLiteral) : MsSqlTableColumnsSql(tableLiteral);
    case TEngine::Postgres:
    case TEngine::Sqlite:
    case TEngine::Firebird:
      break;
  }
  return {};
}

QString TableIndexesSql(TEngine engine, const QString& tableLiteral) {
  switch (engine) {
    case TEngine::MySql:
      return MySqlTablesIndexesSql({tableLiteral});
    case TEngine::MsSql:
      return MsSqlTableIndexesSql(tableLiteral);
    case TEngine::Postgres:
    case TEngine::Sqlite:
    case TEngine::Firebird:
      break;
  }
  return {};
}

QString SchemaColumnsSql(const TDb& db) {
  switch (db.Engine()) {
    case TEngine::MySql:
    case TEngine::Firebird:  // connecting only: the MySQL form, as for its table list
      return MySqlColumnsSql();
    case TEngine::MsSql:
      return MsSqlTableColumnsSql();
    case TEngine::Postgres:
      // The schema name is quoted as a literal by fValue before it goes into the statement; SQLite
      // falls through to an empty string.
      return PostgresColumnsSql(db.fValue(PostgresSchema(db)));
    case TEngine::Sqlite:
      break;
  }
  return {};
}

QString SchemaIndexesSql(const TDb& db) {
  switch (db.Engine()) {
    case TEngine::MySql:
    case TEngine::Firebird:
      return MySqlIndexesSql();
    case TEngine::MsSql:
      return MsSqlIndexesSql();
    case TEngine::Postgres:
      return PostgresIndexesSql(db.fValue(PostgresSchema(db)));
    case TEngine::Sqlite:
      break;
  }
  return {};
}
