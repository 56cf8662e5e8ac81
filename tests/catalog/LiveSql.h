// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements on the live connection for tests: each failure fails the test with the
// statement and the driver's message.
#include <QString>
#include <QStringList>

class TDb;
class TStringGrid;

// Runs one statement (or, with `script`, a script of "GO"-separated batches).
void RunOrFail(TDb& db, const QString& statement, bool script = false);
// The statements a generating SELECT produces (the first column of its rows); a failing or
// empty SELECT fails the test.
QStringList ProducedStatements(TDb& db, const QString& select);
// The first column of every row of a query, NULL as "NULL", joined by "|".
QString FirstColumn(TDb& db, const QString& query);
// Loads a query into a data grid as the data view does: the field names (padded) in row 0,
// the rows from row 1 with their "." markers.
void LoadDataGrid(TDb& db, const QString& query, TStringGrid& grid);
