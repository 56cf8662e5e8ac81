// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the text of a query tab, without any window: the tab's widget drives it and tests
// call it directly. One Run:
//  1. opens the connection (stops when it is not open);
//  2. refills a shown parameter list from the text; when the statement has parameters the
//     list does not show, the list is filled and shown and "Fill parameters." appears -
//     nothing is sent with unbound parameters;
//  3. binds every listed value as text to the parameter of its name;
//  4. empties the result grid and runs the text as a script (ISqlRunner::OpenOrExecuteRows:
//     "GO" batches; with parameters the text is one batch); a failure has been logged and
//     offered to the assistant by the runner and ends the run;
//  5. saves the parameter values, loads the last batch's result set into the controller
//     (typed columns, all rows), logs "Selected rows: ..." when rows came, and adds the
//     statement that gave the result (the last batch) to the history.
#include "query/QueryParams.h"

#include <QString>
#include <QStringList>
#include <functional>

class TData;
class TDb;
class TQueryHistory;

enum class TQueryRunOutcome {
  NotConnected,    // no connection, or it could not be opened
  FillParameters,  // parameters without a listed value: the list is to be shown
  Failed,          // a batch failed (logged and shown by the runner)
  Executed,        // the last batch returned no result set: the grid stays hidden
  Rows             // the last batch's result set is in the grid
};

class TQueryRun {
public:
  static inline const QString fillParametersText = QStringLiteral("Fill parameters.");

  // The controller of the result grid and the tab's history; both must outlive the run.
  TQueryRun(TData& data, TQueryHistory& history) : data_(data), history_(history) {}

  // Runs `text` on `db`. `paramRows` and `paramListVisible` are the parameter list and
  // whether it shows; the run refills and shows it when needed.
  TQueryRunOutcome Run(TDb* db, const QString& text, TParamRows& paramRows, bool& paramListVisible);

  // After a run: the rows of the result, the statement added to the history, and the
  // parameters that had no value (FillParameters).
  qint64 RowCount() const { return rows_; }
  QString LastStatement() const { return lastStatement_; }
  QStringList Unfilled() const { return unfilled_; }
  // Whether the last run failed because the user cancelled it (the rows that showed before
  // stay: RowCount).
  bool Cancelled() const { return cancelled_; }
  // Called while the statement runs, once its first rows show in the grid.
  void SetFirstRowsShown(std::function<void()> shown) { firstRowsShown_ = std::move(shown); }

private:
  void ResetGrid();

  TData& data_;
  TQueryHistory& history_;
  qint64 rows_ = 0;
  bool cancelled_ = false;
  QString lastStatement_;
  QStringList unfilled_;
  std::function<void()> firstRowsShown_;
};
