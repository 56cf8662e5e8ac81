// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default ordering and the paging clause of the data view, per engine.
#include <QString>

class TDb;

// " " + the table's saved ordering; else, unless the data-sort setting is "without
// automatic sorting", " ORDER BY " + its primary-key columns in column order, each
// followed by " DESC " or " ASC "; else empty (also for a table without primary key).
QString SqlOrderBy(TDb& db, const QString& TableName);
// `sql` (a complete SELECT that already carries SqlOrderBy) limited to Rows rows from row
// Start: LIMIT on MySQL and SQLite; OFFSET … FETCH on MS SQL when the table has an ordering,
// else "select top" (with "except select top" for a later page).
QString SqlLimit(TDb& db, const QString& sql, const QString& TableName, int Rows = 1000, qint64 Start = 0);
