// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PostgreSQL's catalog statements: each reads one kind of object for the whole schema at
// once (never one statement per table), with the column names the other engines' catalog
// statements give. Names and values come in already quoted by the connection record.
#include <QString>
#include <QStringList>

class TDb;

// What runs after a connection is made: the schema first on the search path, standard
// strings (the form fValue writes) and bytea written as hex.
QStringList PostgresSessionSql(const TDb& db);
// The record's schema, "public" when it names none.
QString PostgresSchema(const TDb& db);

// Tables (also partitioned and foreign ones) as TYPE 1, views and materialized views as TYPE
// 2, with TABLE_NAME, TABLE_DESC (the comment), TABLE_ROWS (the planner's estimate) and SIZE
// (pg_total_relation_size).
QString PostgresTablesSql(const QString& schemaLiteral);
// Every column of every table and view of the schema, in column order, with TABLE_NAME,
// COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, COLUMN_DEFAULT, IS_NULLABLE, COLUMN_KEY ("PRI"),
// EXTRA (identity or "auto_increment" for a serial column) and DESCRIPTION.
QString PostgresColumnsSql(const QString& schemaLiteral);
// Every index of the schema's tables with object_name, index_name, type_desc (the access
// method, with " WHERE " + its condition for a partial index), is_unique, is_primary_key and
// index_columns_key (the key columns, an expression as its text), primary first.
QString PostgresIndexesSql(const QString& schemaLiteral);
// Foreign-key column pairs of the schema's tables with CONSTRAINT_NAME, TABLE_NAME,
// COLUMN_NAME, REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME, UPDATE_RULE and DELETE_RULE.
QString PostgresFksSql(const QString& schemaLiteral);
// The database's schemas (column name), "public" first, without the system's own.
QString PostgresSchemasSql();
// The server's databases (column name) that take connections.
QString PostgresDatabasesSql();
// The lines of a table's or view's creation script (column line): columns, constraints,
// other indexes and comments of a table; the view's query.
QString PostgresDefinitionSql(const QString& schemaLiteral, const QString& tableLiteral);
