// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements that change, drop and re-create one column, per engine. CR LF between lines,
// "GO" lines between MS SQL batches.
#include <QString>

class TColumn;
class TDb;

// MS SQL: sp_rename when the name changes, then ALTER COLUMN with type, extra and
// nullability (an ALTER COLUMN there takes no default). SQLite: RENAME COLUMN only.
// PostgreSQL: RENAME COLUMN when the name changes, then one ALTER TABLE with TYPE … USING
// (when the type changes), SET/DROP NOT NULL and SET/DROP DEFAULT (none for an identity or
// generated column).
// Others: CHANGE with the new name, type, extra, nullability and the default clause of
// `defaultCombo` (the default box's form, see DefaultValue.h).
QString GetSqlAlterColumn(const TDb& db, const TColumn& Column, const QString& newName, const QString& newType,
                          const QString& extra, bool nullable, const QString& defaultCombo);
// MS SQL drops the column's default constraint first, in the same batch.
QString getSqlDropColumn(const TDb& db, const QString& TableName, const QString& ColumnName);
// ADD of the column as the catalog lists it (type, extra, stored default); empty when the
// table's columns cannot be loaded or the table has no column of exactly that name.
QString GetScriptCreateColumn(TDb& db, const QString& TableName, const QString& ColumnName);
