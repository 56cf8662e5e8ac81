// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements that add and drop indexes, primary keys and foreign keys, per engine. Column
// lists of indexes are inserted as given (the index dialog's comma-separated list).
#include <QString>

class TDb;
class TFk;
class TIndex;

QString GetSqlAddIndex(const TDb& db, const QString& IndexName, const QString& TableName, const QString& columns, bool unique,
                       bool primary);
QString GetSqlAddPK(const TDb& db, const QString& TableName, const QString& columns);
// MS SQL and PostgreSQL drop the constraint of each primary-key index of the table (none
// when the table has no key).
QString GetSqlDropPK(TDb& db, const QString& TableName);
QString GetSqlDropIndex(TDb& db, const QString& TableName, const TIndex& Index);
// The table's index named exactly IndexName (the last one if names repeat); empty if none.
QString GetSqlDropIndex(TDb& db, const QString& TableName, const QString& IndexName);
// ADD CONSTRAINT … FOREIGN KEY … REFERENCES … with the key's ON DELETE and ON UPDATE rules
// (MS SQL's catalog words "NO_ACTION", "SET_NULL" written as "NO ACTION", "SET NULL").
QString getSqlFkCreate(const TDb& db, const TFk& Fk);
// Drops a foreign key: DROP FOREIGN KEY, on MS SQL and PostgreSQL DROP CONSTRAINT.
QString getSqlFkDrop(const TDb& db, const TFk& Fk);
