// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements that follow a foreign key (real or virtual) or look at a table's keys: the data
// filter that keeps the rows with (or without) a related row, the join query of the detail
// grid, the distinct counts of an index's columns, the condition of the rows added since the
// loaded ones, and the script that re-creates a table's virtual keys. Names and values go in
// only through the connection's quoting.
//
// A key that references its own table gets an alias for the inner table of EXISTS and NOT
// EXISTS: without it both sides of every column pair would name the inner row, and the
// subquery would not correlate with the outer row at all.
#include <QList>
#include <QString>
#include <QStringList>

class TDb;
class TFk;

// "Show join in Data": the rows of the table shown that have a related row. From the
// outgoing keys grid the inner table is the key's referenced table; from the incoming grid
// (`incoming`) it is the key's own table. Lines joined by CR LF.
QString ShowJoinFilter(const TDb& db, const TFk& fk, bool incoming);

// "Select rows with no match in second table": the rows of the key's table whose key
// columns find no row in the referenced table. Lines joined by CR LF.
QString NoMatchFilter(const TDb& db, const TFk& fk);
// The menu item's caption for the key.
QString NoMatchCaption(const TFk& fk);

// The detail tool bar's join query: `outgoing` for an entry of the master table's own key
// (":" entries). `masterFilter` is the master grid's condition already written with the
// alias of the master's table ("m" for an incoming key, "d" for an outgoing one); an empty
// one adds no WHERE.
QString JoinQuerySql(const TDb& db, const TFk& fk, bool outgoing, const QString& masterTable, const QString& detailTable,
                     const QString& masterFilter);
// The alias the master table gets in JoinQuerySql.
QString JoinQueryMasterAlias(bool outgoing);

// "Variability of columns": the count of distinct values of every column of an index.
QString ColumnVariabilitySql(const TDb& db, const QString& table, const QStringList& columns);

// The extremes of one primary-key column among the rows of the data view's statement; a
// NULL maximum is the NULL marker nullV.
struct TKeyExtremes {
  QString column;
  QString max;
  QString min;
};
// "Check for Changes - New Records": per column "column > max" (or "= max" when its extremes
// are equal), joined by " AND ", then " ORDER BY " and the columns, each followed by
// " DESC ", joined by ", ". Empty (nothing to run) without a condition: no key columns, or
// every maximum NULL.
QString NewRecordsFilter(const TDb& db, const QList<TKeyExtremes>& keys);

// "Export fake constraints" (MS SQL): deletes the table's virtual keys, then re-creates its
// incoming and then its outgoing virtual keys.
QString FakeConstraintsScript(const TDb& db, const QString& table, const QList<const TFk*>& incoming,
                              const QList<const TFk*>& outgoing);
