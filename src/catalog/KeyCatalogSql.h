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
// For engines without a foreign-key statement: no rows.
QString NoFksSql();
