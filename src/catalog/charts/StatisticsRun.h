// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a table's statistics page: the row counts of the last periods of a date column.
#include "catalog/TAfterType.h"

#include <QString>

class TDb;

struct TStatisticsRun {
  QString file;            // the page written; empty when nothing was
  bool cancelled = false;  // the user cancelled a statement
};

// Runs the newest-period and the count-down statements on db's catalog runner and replaces
// the page ConnectionFile(db.id, table, ".html") whole (its folder made when missing).
// Nothing is written without a connection or without such a date column; a failing
// statement is shown with its text (AddError), a cancelled one only logged.
TStatisticsRun StatisticsRegenerate(TDb& db, const QString& table, const QString& column, TAfterType period);
