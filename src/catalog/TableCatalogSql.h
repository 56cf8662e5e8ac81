// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalog statements that list tables, views and columns, per engine. Names and values
// come in already quoted by the connection record (fTable / fValue).
#include <QString>
#include <QStringList>

// Tables and views with TYPE (1 table, 2 view), TABLE_NAME, TABLE_DESC, TABLE_ROWS, SIZE.
// SQLite's list reads the schema alone (SIZE 0): its sizes need every page of the file.
QString SqliteTablesSql();
// The bytes of each SQLite table's pages (TABLE_NAME, SIZE), from dbstat: reads the whole file.
QString SqliteTableSizesSql();
QString MsSqlTablesSql();
QString MySqlTablesSql(const QString& databaseLiteral);
// What runs when the MySQL table list fails: one row per table of the database.
QString MySqlTableStatusSql(const QString& quotedDatabase);

// Columns with TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, COLUMN_DEFAULT, IS_NULLABLE,
// COLUMN_KEY, EXTRA (and description on MS SQL tables).
// Every column of every table and view of the current database.
QString MySqlColumnsSql();
// The columns of the named tables and views only (quoted literals): the server opens those
// tables alone, where the whole schema's statement opens every one of them.
QString MySqlTablesColumnsSql(const QStringList& tableLiterals);
// Every column of every user table.
QString MsSqlTableColumnsSql();
// The same rows for the user tables of one name (a quoted literal) only.
QString MsSqlTableColumnsSql(const QString& tableLiteral);
// The columns of one view.
QString MsSqlViewColumnsSql(const QString& viewLiteral);
// The columns of one SQLite table (cid, name, type, notnull, dflt_value, pk).
QString SqliteTableInfoSql(const QString& tableLiteral);
