// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalog statements that list indexes and foreign keys of the current database.
#include <QString>
#include <QStringList>

// Indexes with object_name, index_name, type_desc, is_unique, is_primary_key and
// index_columns_key (key columns in key order), primary first, then unique, then by name.
QString MySqlIndexesSql();
// The indexes of the named tables only (quoted literals), in the same order.
QString MySqlTablesIndexesSql(const QStringList& tableLiterals);
QString MsSqlIndexesSql();
// The same rows for the tables and views of one name (a quoted literal) only.
QString MsSqlTableIndexesSql(const QString& tableLiteral);

// Foreign-key column pairs with CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME,
// REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME, UPDATE_RULE and DELETE_RULE.
QString MySqlFksSql();
QString MsSqlFksSql();
// The same rows for the keys of one table (a quoted literal) and the keys to it.
QString MsSqlTableFksSql(const QString& tableLiteral);
// MySQL/MariaDB, the same columns for part of the schema. Each form names its tables, so the
// server opens those tables alone (its information_schema views otherwise open every table
// of the schema). The keys of the given tables (their outgoing keys), in the whole
// statement's order; `tableLiterals` are quoted literals.
QString MySqlTablesFksSql(const QStringList& tableLiterals);
// The referencing tables (TABLE_NAME) of the keys that point at one table: this one reads
// every table's constraints, the cheapest of the views that can.
QString MySqlReferencingTablesSql(const QString& tableLiteral);
// The keys of `referencingLiterals` that point at the table.
QString MySqlIncomingFksSql(const QString& tableLiteral, const QStringList& referencingLiterals);
// MariaDB's InnoDB dictionary (it needs the PROCESS privilege): every key of the current
// database with CONSTRAINT_ID, TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME,
// UPDATE_RULE and DELETE_RULE, names read back from the file-name encoding the dictionary
// keeps them in, in the order of MySqlFksSql; and the keys' column pairs with
// CONSTRAINT_ID, COLUMN_NAME, REFERENCED_COLUMN_NAME and POS. Two statements: the server
// joins the two views slowly.
QString InnoDbFksSql();
QString InnoDbFkColumnsSql();
// SQLite: every table's keys in one statement, with TABLE_NAME, KEY_ID (SQLite's number
// of the key within its table), COLUMN_NAME, REFERENCED_TABLE_NAME as declared,
// REFERENCED_COLUMN_NAME, UPDATE_RULE and DELETE_RULE; each table's keys in declaration order.
QString SqliteFksSql();
// SQLite: the indexes of one table other than its primary key, with index_name, is_unique,
// is_partial, and one row per key column (seqno, column_name, empty for an expression)
// with the index's CREATE INDEX text (index_sql), unique ones first, then by name.
QString SqliteIndexesSql(const QString& tableLiteral);
// For engines without a foreign-key statement: no rows.
QString NoFksSql();
