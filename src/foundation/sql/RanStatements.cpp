// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/RanStatements.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"

// For each statement in the order given, its SQL is logged, then one line: the rows-and-time note
// when it ran, else its error.
void LogRanStatements(const std::vector<TRanStatement>& statements) {
  for (const TRanStatement& statement : statements) {
    Log().AddSql(statement.text);
    if (statement.error.isEmpty())
      Log().AddNote(ISqlRunner::SelectedRowsNote(statement.rows, statement.ms));
    else
      Log().AddErrorLine(statement.error);
  }
}
