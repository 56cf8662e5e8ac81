// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalog statements that list indexes and foreign keys of the current database.
#include <QString>

// Indexes with object_name, index_name, type_desc, is_unique, is_primary_key and
// index_columns_key (key columns in key order), primary first, then unique, then by name.
QString MySqlIndexesSql();
QString MsSqlIndexesSql();

// Foreign-key column pairs with CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME,
// REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME, UPDATE_RULE and DELETE_RULE.
QString MySqlFksSql();
QString MsSqlFksSql();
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
