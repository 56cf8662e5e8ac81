// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TQueryRun.h"

#include "catalog/TDb.h"
#include "data/TData.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TStopwatch.h"
#include "query/TParameter.h"
#include "query/FirstRowsOffer.h"
#include "query/TQueryHistory.h"
#include "query/TrunSql.h"

// Drops the column list and shrinks the grid to one empty cell with no fixed rows or columns.
void TQueryRun::ResetGrid() {
  data_.columnList.reset();
  if (TStringGrid* grid = data_.dataGrid) {
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetSize(1, 1);
    grid->Clear();
  }
}

TQueryRunOutcome TQueryRun::Run(TDb* db, const QString& text, TParamRows& paramRows, bool& paramListVisible) {
  // The results of the previous run are cleared first, so each early return below reports no rows,
  // no statement and no unfilled parameters.
  rows_ = 0;
  cancelled_ = false;
  lastStatement_.clear();
  unfilled_.clear();
  if (db == nullptr || !TrunSql::Connect(*db)) return TQueryRunOutcome::NotConnected;
  ISqlRunner& runner = db->CatalogRunner();
  const TEngine engine = runner.Engine();

  if (paramListVisible) TParameter::FillByQuery(text, paramRows, engine);
  // While the list is hidden, the text is checked against an empty list, so any parameter in the
  // text counts as unfilled; the list is then filled and marked visible for the caller, and the
  // next run binds its values.
  unfilled_ = UnfilledParameters(text, paramListVisible ? paramRows : TParamRows(), engine);
  if (!unfilled_.isEmpty()) {
    TParameter::FillByQuery(text, paramRows, engine);
    paramListVisible = true;
    DlgSprava(fillParametersText);
    return TQueryRunOutcome::FillParameters;
  }

  // Clearing before SetText keeps the values of the previous statement from being bound to this
  // one.
  runner.Params().ClearAll();
  runner.SetText(text);
  for (const TParamRow& row : paramRows) {
    // A list key may start with ':' while the runner finds a parameter by its bare name: ":id"
    // binds "id".
    const QString name = row.key.startsWith(QLatin1Char(':')) ? row.key.mid(1) : row.key;
    if (TSqlParam* param = runner.FindParam(name)) param->SetAsWideString(row.value);
  }

  // The grid is emptied before the run because the first-rows callback writes into data_ while the
  // fetch is still going on.
  ResetGrid();
  bool hasResultSet = false;
  TStopwatch watch = TStopwatch::StartNew();
  // A large result's first rows show while the rest is fetched.
  const TFirstRowsOffer offer(runner, data_, [this](qint64 rows) {
    // rows_ is set here so that RowCount already holds the first rows' count if the run is later
    // cancelled.
    rows_ = rows;
    if (firstRowsShown_) firstRowsShown_();
  });
  try {
    hasResultSet = runner.OpenOrExecuteRows();
  } catch (const ESqlCancelled&) {
    cancelled_ = true;  // reported by the runner; the rows shown so far stay
    // On a cancel, rows_ keeps the count the offer last reported.
    data_.KeepFirstRows();
    return TQueryRunOutcome::Failed;
  } catch (const std::exception&) {
    rows_ = 0;
    ResetGrid();  // a failed fetch shows nothing half-read
    return TQueryRunOutcome::Failed;  // logged and offered to the assistant by the runner
  }
  watch.Stop();
  // Reached only when the run succeeded, so failed runs do not store their values.
  TParameter::SaveParamList();

  if (hasResultSet) {
    // The final count replaces the count reported for the first rows.
    rows_ = runner.RecordCount();
    data_.LoadResult(runner);  // takes the result: the runner holds no rows afterwards
    if (rows_ > 0)
      Log().AddNote(QStringLiteral("Selected rows: ") + QString::number(rows_) + QString(36, QLatin1Char(' ')) +
                    QLatin1Char('(') + ISqlRunner::StopwatchToStr(watch) + QLatin1Char(')'));
  }
  // The text is read before Close, while the runner still holds it.
  lastStatement_ = runner.Text();
  runner.Close();
  runner.Params().ClearAll();
  history_.Add(lastStatement_);
  return hasResultSet ? TQueryRunOutcome::Rows : TQueryRunOutcome::Executed;
}
