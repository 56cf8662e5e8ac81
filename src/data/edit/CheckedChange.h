// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every UPDATE and DELETE of the data editing commands runs here and is checked against the
// rows it was meant to touch: no row means the change did not happen; more rows than meant
// are refused. Where the engine has transactions (MariaDB/MySQL, SQLite, MS SQL) the
// statement runs inside one that is rolled back on a refusal, so nothing changes. On MySQL
// the rows the condition matches are counted first inside the transaction, since its
// affected-row count leaves out rows that already held the new value.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

class ISqlRunner;

enum class TChangeResult { Done, NotFound, TooMany };

struct TCheckedChange {
  QString statement;          // may hold named parameters
  QVariantMap params;         // name -> value; a null QVariant is NULL
  QString countStatement;     // "SELECT count(*) ..." of the same condition
  qint64 expectedRows = 1;    // the rows the change is meant for
};

struct TChangeOutcome {
  TChangeResult result = TChangeResult::Done;
  qint64 rows = 0;            // rows the condition matched (or the statement affected)
  qint64 expectedRows = 0;
  bool Done() const { return result == TChangeResult::Done; }
  // What the user is told when the change did not happen; empty when it did.
  QString Message() const;
};

// The statement as the activity log shows it: every parameter written in as a literal.
QString LoggedStatement(const ISqlRunner& runner, const QString& statement, const QVariantMap& params);

// Runs the change on `runner` (which must point at the right database), logging the
// statement with its values written in and the rows it affected. A failing statement is
// logged as an error, rolled back and thrown on (ESqlError).
TChangeOutcome RunCheckedChange(ISqlRunner& runner, const TCheckedChange& change);

