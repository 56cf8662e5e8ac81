// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/charts/StatisticsRun.h"

#include "catalog/ConnectionFolder.h"
#include "catalog/TDb.h"
#include "catalog/charts/ChartFile.h"
#include "catalog/charts/StatisticsChoices.h"
#include "catalog/charts/StatisticsPage.h"
#include "catalog/charts/StatisticsSql.h"
#include "foundation/config/AiSettings.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

namespace {
// The newest period's text; empty for a table without dates in the column.
QString NewestPeriod(ISqlRunner& r, const QString& statement) {
  // Reads the first column of the first row. An empty result or a NULL (max over a table with no
  // dates) gives an empty string, and the caller takes that as nothing to count.
  r.SetText(statement);
  r.Open();
  const TSqlField c = r.Fields(0);
  const QString newest = r.Eof() || c.IsNull() ? QString() : c.AsString();
  // Closed before returning because the caller runs its next statement on the same runner.
  r.Close();
  return newest;
}
}  // namespace

TStatisticsRun StatisticsRegenerate(TDb& db, const QString& table, const QString& column, TAfterType period) {
  TStatisticsRun run;
  const TColumnList* columns = db.GetColumns(table);
  // A table without known columns and an unknown column name both end with x as nullptr.
  const TColumn* x = columns ? StatisticsColumn(*columns, column) : nullptr;
  // The default run has an empty file and is not cancelled, so any existing page is left
  // untouched.
  if (x == nullptr || !x->isDate() || !db.CatalogConnected()) return run;
  ISqlRunner& r = db.CatalogRunner();
  // Kept outside the try so either catch handler can log the statement that was running last.
  QString statement = StatisticsNewestSql(db, *x, table, period);
  QStringList labels;
  QStringList counts;
  try {
    const QString newest = NewestPeriod(r, statement);
    if (!newest.isEmpty()) {
      // Asks for kStatisticsPeriods (30) periods ending at the newest one. d1 and cnt are looked
      // up by name once, and each row is then read by their index.
      statement = db.getSqlCountDown(newest, period, x->name, table, kStatisticsPeriods);
      r.SetText(statement);
      r.Open();
      const TSqlField d1 = r.FieldByName(QStringLiteral("d1"));
      const TSqlField cnt = r.FieldByName(QStringLiteral("cnt"));
      for (r.First(); !r.Eof(); r.Next()) {
        labels << r.Fields(d1.Index()).AsString();
        counts << r.Fields(cnt.Index()).AsString();
      }
      r.Close();
    }
  } catch (const ESqlCancelled& e) {
    // Both handlers close the runner and write no page. A cancel is only logged and marks
    // run.cancelled; any other SQL error goes to AddError together with its statement.
    r.Close();
    Log().AddErrorLine(e.Message() + QStringLiteral("\r\n") + statement);
    run.cancelled = true;
    return run;
  } catch (const ESqlError& e) {
    r.Close();
    Log().AddError(e.Message(), statement);
    return run;
  }
  // Also reached when the newest period is empty. The page is then written with empty labels and
  // counts, giving an empty chart.
  const QString file = ConnectionFile(db.id, table, QStringLiteral(".html"));
  if (!WriteChartFile(file, StatisticsPageText(ChartScriptSrc(), x->name, labels, counts))) {
    // A failed write leaves run.file empty, as if nothing had been written.
    Log().AddError(QStringLiteral("IO error - ") + file);
    return run;
  }
  run.file = file;
  return run;
}
