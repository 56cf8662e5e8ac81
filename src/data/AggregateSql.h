// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Aggregates over the rows of a data view's statement, whatever the statement is: it is
// wrapped as a derived table ("SELECT count(*) FROM (<statement>) AS …"), never edited, so
// no other statement runs in its place.
#include <QString>
#include <optional>

class TDb;

// The statement that computes `selectList` (aggregate expressions over the statement's
// result columns) over the rows of `statement`; none when the statement cannot stand as a
// derived table: it is no single query (a call, a batch, a statement with INTO), MS SQL's
// WITH (a common table expression cannot stand inside one), or there is no connection.
// MS SQL's derived table takes no ORDER BY: the statement's own is left out.
std::optional<QString> AggregateSql(const TDb* db, const QString& statement, const QString& selectList);
