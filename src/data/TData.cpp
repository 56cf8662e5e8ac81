// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TData.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TTable.h"
#include "catalog/dialect/Paging.h"
#include "data/AggregateSql.h"
#include "data/RowCountLoad.h"
#include "data/DataPaging.h"
#include "data/FilterRepair.h"
#include "data/FilterStatement.h"
#include "data/FormatFile.h"
#include "data/GridUpdateGuard.h"
#include "data/QueryPieces.h"
#include "data/ReadOnlyRun.h"
#include "data/SelectionStatus.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/StartupTrace.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/sql/TSql.h"
#include "foundation/sql/TStopwatch.h"

namespace {
// Registry of every live controller, kept as a function-local static; the constructor appends and
// the destructor removes, so DataList and loadByGrid see only controllers that still exist.
QList<TData*>& dataList() {
  static QList<TData*> list;
  return list;
}

// One repair hook shared by all controllers and replaced through SetFilterRepair; while it holds
// no function, RunFilter lets a failure stand.
TData::TFilterRepair& filterRepair() {
  static TData::TFilterRepair repair;
  return repair;
}
}  // namespace

TData::TData(TStringGrid& grid, QObject* parent) : QObject(parent), dataGrid(&grid) { dataList().append(this); }

// removeAll rather than removeOne, so no entry for this controller can stay behind in the list.
TData::~TData() { dataList().removeAll(this); }

const QList<TData*>& TData::DataList() { return dataList(); }

// Linear scan that returns the first controller bound to the grid; a grid with no controller gives
// nullptr.
TData* TData::loadByGrid(const TStringGrid* grid) {
  for (TData* data : dataList())
    if (data->dataGrid == grid) return data;
  return nullptr;
}

// A catalogRunner on the record takes every statement; without one the shared runner sql is used.
ISqlRunner& TData::Runner() const {
  if (DB != nullptr && DB->catalogRunner != nullptr) return *DB->catalogRunner;
  return sql;
}

// Quoted through the dialect of DB when one is set; without DB the bare name is returned.
QString TData::QuotedName() const { return DB != nullptr ? DB->fTable(objName_) : objName_; }

// --- Texts ---

void TData::setGridVisible(bool visible) {
  // Each of these setters emits only when the value really changes, so bound widgets are not
  // refreshed for repeated values.
  if (gridVisible_ == visible) return;
  gridVisible_ = visible;
  emit gridVisibleChanged(visible);
}

void TData::setRowsText(const QString& text) {
  if (rowsText_ == text) return;
  rowsText_ = text;
  emit rowsTextChanged(text);
}

void TData::setStatusText(const QString& text) {
  if (statusText_ == text) return;
  statusText_ = text;
  emit statusTextChanged(text);
}

void TData::SetUndoVisible(bool visible) {
  if (undoVisible_ == visible) return;
  undoVisible_ = visible;
  emit undoVisibleChanged(visible);
}

void TData::UpdateStatus() { setStatusText(SelectionStatusText(*dataGrid, GetColumns())); }

// --- Binding ---

void TData::SetTable(TDb* db, TTable* tbl) {
  // The name and hint are emitted even for a null table, so the label clears; formats, history and
  // grid sizing follow only when both table and db are set.
  DB = db;
  table = tbl;
  objName_ = tbl != nullptr ? tbl->Name : QString();
  objHint_ = tbl != nullptr ? tbl->Description : QString();
  emit objNameChanged(objName_, objHint_);
  if (tbl == nullptr || db == nullptr) return;
  LoadFormats(*tbl, db->id);
  LoadHistory();
  const TColumnList* columns = GetColumns();
  const int count = columns != nullptr ? static_cast<int>(columns->size()) : 0;
  dataGrid->SetDefaultColWidth(minWidth);
  dataGrid->SetColCount(count + 1);
  for (int c = 1; c <= count; ++c) dataGrid->SetColWidth(c, minWidth);
  dataGrid->SetColWidth(0, 10);
}

// --- Loading ---

void TData::addAutoLoadRow(bool fullPage) {
  // A short page means the result ended before its count (rows went away meanwhile).
  if (table == nullptr || !fullPage) return;
  // Row 0 is the header, so the data rows are RowCount - 1; a grid of 1001 rows holds 1000 loaded
  // rows.
  const int dataRows = dataGrid->RowCount() - 1;
  // A row "x" is added only while the count is still pending or more rows are selected than
  // loaded, and never after the "+" placeholder of an empty result. With 1000 rows loaded and
  // SelectedRows 2500, row 1001 becomes the "x" row.
  if ((rowCount_->Pending() || dataRows < table->SelectedRows) && dataGrid->Cell(0, dataRows) != fakeRow) {
    dataGrid->SetRowCount(dataRows + 2);
    dataGrid->ClearRow(dataRows + 1);
    dataGrid->SetCell(0, dataRows + 1, autoLoadRow);
  }
}

// --- Counting ---

// A short first page is the whole result: its rows are the count. A full one is counted on
// the connection's database thread while the page shows (a recording runner counts in place).
void TData::countRows(const QString& countStatement, bool filtered, int firstPageRows) {
  const bool isTable = GetTableObj() == QLatin1String("table");
  TRowCountAsk& ask = countAsk_;
  // The ask is rebuilt for each load; AwaitRowCount reuses it later.
  ask = TRowCountAsk();
  // An unfiltered view is counted over its first page alone.
  if (firstPageRows < pageRows || (!isTable && !filtered)) ask.knownSelected = firstPageRows;
  else ask.selectedSql = ISqlRunner::CountSql(countStatement);
  // A filter also asks for the unfiltered table's count, handing lastSelectedRows over as
  // wholeUnless.
  if (filtered) {
    ask.wholeSql = ISqlRunner::CountSql(QString(), QuotedName());
    ask.wholeUnless = lastSelectedRows;
  }
  // Nothing has to run when the selected count is already known and there is no filter, or the
  // filter's known count equals the last one. For example, an unfiltered table whose first page
  // holds 400 rows gets 400 at once.
  const bool needsStatement = !ask.selectedSql.isEmpty() || (filtered && ask.knownSelected != lastSelectedRows);
  if (!needsStatement) {
    // whole -1 carries no table count; applyRowCounts then takes the selected count as the table's
    // when no filter asked for one.
    applyRowCounts({ask.knownSelected, -1});
    return;
  }
  // A catalog runner counts synchronously, so the counts are final before addAutoLoadRow runs.
  if (DB->catalogRunner != nullptr) {
    applyRowCounts(countInPlace(ask));
    return;
  }
  // Until the background count arrives, the first page stands as the selected count.
  table->SelectedRows = firstPageRows;
  // A known count shows at once; the table's own follows.
  if (ask.selectedSql.isEmpty())
    setRowsText(RowLabelText(firstPageRows, table->Rows, isTable));
  else
    setRowsText(RowsLoadedText(firstPageRows));
  // The callback writes the counts through applyRowCounts once the thread answers.
  rowCount_->Start(sql.Connection(), ask, [this](const TRowCounts& counts) { applyRowCounts(counts); });
}

TRowCounts TData::countInPlace(const TRowCountAsk& ask) {
  ISqlRunner& r = Runner();
  // The runner's statement is saved and put back afterwards, because each count replaces its text.
  const QString saved = r.Text();
  // Each count statement is opened on the same runner, and its first field is read as a 64-bit
  // number.
  const TRowCounts counts = ReadRowCounts(ask, [&r](const QString& text) -> std::optional<qint64> {
    r.SetText(text);
    r.Open();
    return r.Fields(0).AsLargeInt();
  });
  r.SetText(saved);
  return counts;
}

void TData::applyRowCounts(const TRowCounts& counts) {
  if (table == nullptr) return;
  // Edits made while the count was read are added to it, and the result is clamped at 0. A count
  // of 500 with two rows deleted meanwhile (delta -2) gives 498.
  table->SelectedRows = std::max<qint64>(0, counts.selected + countDelta_);
  if (countAsk_.wholeSql.isEmpty()) {  // no filter: the statement's rows are the table's
    table->Rows = table->SelectedRows;
    lastSelectedRows = table->SelectedRows;
  } else if (counts.whole >= 0) {
    table->Rows = std::max<qint64>(0, counts.whole + countDelta_);
    lastSelectedRows = table->SelectedRows;
  }
  // The delta is spent once the counts are applied.
  countDelta_ = 0;
  TraceStartup("data: rows counted");
  setRowsText(RowLabelText(table->SelectedRows, table->Rows, GetTableObj() == QLatin1String("table")));
  // The auto-load row goes when the rows already loaded are all there are.
  const int last = dataGrid->RowCount() - 1;
  // The "x" row at index last follows last - 1 loaded rows. With 1000 loaded, "x" at row 1001 and
  // a count of 1000, it goes: the grid shrinks to 1001 rows, never below 2.
  if (last >= 1 && dataGrid->Cell(0, last) == autoLoadRow && last - 1 >= table->SelectedRows)
    dataGrid->SetRowCount(std::max(last, 2));
}

bool TData::RowCountPending() const { return rowCount_->Pending(); }

void TData::AwaitRowCount() {
  // Nothing happens unless a background count is pending; the same ask is then read synchronously.
  if (!rowCount_->Pending() || table == nullptr) return;
  rowCount_->Cancel();
  applyRowCounts(countInPlace(countAsk_));
}

void TData::ChangeRowCount(qint64 delta) {
  if (table == nullptr) return;
  table->Rows = std::max<qint64>(0, table->Rows + delta);
  table->SelectedRows = std::max<qint64>(0, table->SelectedRows + delta);
  // While a count is pending, the delta is also kept for applyRowCounts, and the label shows only
  // the loaded count.
  if (rowCount_->Pending()) {
    countDelta_ += delta;
    setRowsText(RowsLoadedText(table->SelectedRows));
    return;
  }
  setRowsText(RowLabelText(table->SelectedRows, table->Rows, GetTableObj() == QLatin1String("table")));
}

void TData::AssigneDataToGrid(const QString& SqlQuery, const QString& SqlKey, const std::optional<TKeyValues>& par_keyValues,
                              const QString& SqlValue) {
  // Nothing is loaded without a name, DB and table.
  if (objName_.isEmpty() || DB == nullptr || table == nullptr) return;
  SetUndoVisible(false);
  // keyValues changes only when a value is given; std::nullopt keeps the previous presets.
  if (par_keyValues) keyValues = *par_keyValues;
  // Any exception hides the grid and is thrown again to the caller.
  try {
    TGridUpdateGuard update(*dataGrid);
    const TColumnList* columns = GetColumns();
    const int count = columns != nullptr ? static_cast<int>(columns->size()) : 0;
    setGridVisible(count > 0);
    // Header row plus a "+" placeholder row, so a load that stops early or finds nothing leaves an
    // empty-result grid.
    dataGrid->SetSize(count + 1, 2);
    dataGrid->SetFixedRows(1);
    dataGrid->SetFixedCols(1);
    dataGrid->ClearRow(1);
    dataGrid->SetCell(0, 1, fakeRow);
    CheckColumnHistory();
    if (count > 0) {
      // Header cells first get the names with foreign-key images from incoming and outgoing keys.
      const TFkList* incoming = DB->GetFks(objName_);
      const QList<TFk*> outgoing = DB->GetFksFrom(objName_);
      for (int c = 0; c < count; ++c)
        dataGrid->SetCell(c + 1, 0, columns->at(static_cast<size_t>(c))->getNameWithImgs(incoming, outgoing));
    }
    // Without columns or a catalog connection, the function returns here, after the header setup,
    // and so skips UpdateStatus and loaded.
    if (count == 0 || !DB->CatalogConnected()) return;
    ISqlRunner& r = Runner();
    const QString quoted = QuotedName();
    const bool filtered = !SqlQuery.isEmpty();
    QString statement;
    QString countStatement;  // what the statement's count reads
    // A given statement runs and is counted as it is, and enters the filter history.
    if (filtered) {
      statement = SqlQuery;
      countStatement = statement;
      SqlHistoryAdd(statement);
    } else {
      // The default statement is counted before its ORDER BY is appended: a table over the whole
      // statement, a view over its first page only.
      statement = QStringLiteral("SELECT * FROM ") + quoted + QLatin1Char(' ');
      // A view is counted over its first page only (its label says "???" for the whole).
      countStatement = GetTableObj() == QLatin1String("table")
                           ? statement
                           : DataPageSql(*DB, QStringLiteral("SELECT * FROM ") + quoted, objName_, pageRows, 0);
      statement += SqlOrderBy(*DB, objName_);
      // Index -1 tells the bound history list that no item is shown.
      sqlHistoryIndex_ = -1;
      emit sqlHistoryChanged(sqlHistory_, sqlHistoryIndex_);
    }
    // A count still pending from an earlier load is cancelled and its delta dropped, so it cannot
    // write into this content.
    rowCount_->Cancel();
    countDelta_ = 0;
    // The grid is sized for a full page in advance; the loop grows it and the trim below shrinks
    // it.
    dataGrid->SetRowCount(pageRows + 1);
    // actualQuery stores the statement without paging; Refresh, the ordering and the aggregates
    // reuse it.
    actualQuery = statement;
    actualQueryKey = SqlKey;
    actualQueryValue = SqlValue;

    const QString page = DataPageSql(*DB, statement, objName_, pageRows, 0);
    // The page is logged here and opened with OpenWithoutLog, so it is logged once, and the
    // stopwatch covers only the open.
    Log().AddSql(page);
    const TStopwatch watch = TStopwatch::StartNew();
    r.SetText(page);
    r.OpenWithoutLog();
    TraceStartup("data: first page read");
    int written = 0;
    // With a different field count no row is written, and the "+" placeholder stays.
    if (r.FieldCount() != count) {
      Log().AddError(QStringLiteral("PROBLEM - not actual data - press Ctrl + F5"));
    } else {
      // Every field that differs is logged; one box then lists them all.
      QStringList mismatches;
      // Fields are compared with the catalog columns by position and exact name.
      for (int f = 0; f < count; ++f) {
        const QString field = r.Fields(f).FieldName();
        const QString column = columns->at(static_cast<size_t>(f))->name;
        if (field == column) continue;
        mismatches.append(QStringLiteral("PROBLEM - not actual data - press Ctrl + F5 ( ") + field +
                          QStringLiteral(" is not ") + column + QStringLiteral(" )"));
        Log().AddErrorLine(mismatches.last());
      }
      if (!mismatches.isEmpty()) DlgChyba(mismatches.join(QLatin1Char('\n')));
      // The ansi flag for MySQL views goes to each row's assignment.
      const bool ansi = DB->isMySql() && table->isView();
      for (r.First(); !r.Eof(); r.Next()) {
        if (written + 1 >= dataGrid->RowCount()) dataGrid->SetRowCount(written + 2);
        r.AssignToStringGrid(*dataGrid, written + 1, ansi);
        ++written;
      }
    }
    // Fewer rows than counted (rows deleted meanwhile): no empty rows stay behind.
    if (written > 0 && written + 1 < dataGrid->RowCount()) dataGrid->SetRowCount(written + 1);
    // No row written: the "+" placeholder row is restored.
    if (written == 0) {
      dataGrid->SetRowCount(2);
      dataGrid->ClearRow(1);
      dataGrid->SetCell(0, 1, fakeRow);
    }
    // The count runs before addAutoLoadRow, so the auto-load check sees the pending state or the
    // final count.
    countRows(countStatement, filtered, written);
    addAutoLoadRow(written == pageRows);
    Log().AddNote(QStringLiteral("Selected rows: ") + QString::number(written) + QString(36, QLatin1Char(' ')) + QLatin1Char('(') +
                  ISqlRunner::StopwatchToStr(watch) + QLatin1Char(')'));

    for (int c = 1; c <= count; ++c) dataGrid->SetColWidth(c, minWidth);
    dataGrid->SetColWidth(0, 10);
    // The column set is applied after the widths are reset, because HideCol keeps the width it
    // finds.
    applyColumnSet();
    PoleWidthSizes(*dataGrid);
    // Once the widths are fitted, the header cells hold the plain column names, which GetPkIndex
    // compares against.
    for (int c = 0; c < count; ++c) dataGrid->SetCell(c + 1, 0, columns->at(static_cast<size_t>(c))->name);
  } catch (...) {
    setGridVisible(false);
    throw;
  }
  UpdateStatus();
  emit loaded();
}

// After a load that ran, actualQuery is not empty, so a refresh takes the filtered branch and runs
// the stored statement as it is.
void TData::Refresh() { AssigneDataToGrid(actualQuery, QString(), std::nullopt, QString()); }

// --- Ordering ---

bool TData::SetOrderBy(const QString& orderBy) {
  // From "SELECT * FROM t ORDER BY a ASC" and "ORDER BY a DESC", the new statement is "SELECT *
  // FROM t" + " " + "ORDER BY a DESC".
  const QString query = GetQueryWithoutOrderBy().trimmed() + QLatin1Char(' ') + orderBy.trimmed();
  actualQueryKey.clear();
  actualQueryValue.clear();
  // An unchanged statement returns false without reloading; OrderByHeader relies on this to switch
  // to DESC.
  if (query == actualQuery) return false;
  actualQuery = query;
  if (table != nullptr) table->setDefaultOrderBy(orderBy);
  Refresh();
  return true;
}

bool TData::OrderByHeader(int col) {
  const TColumnList* columns = GetColumns();
  if (DB == nullptr || columns == nullptr || col < 1 || col > static_cast<int>(columns->size())) return false;
  const QString quoted = DB->fCol(columns->at(static_cast<size_t>(col - 1))->name);
  // The first click orders ASC; when ASC is already the order, SetOrderBy returns false and DESC
  // is tried.
  if (SetOrderBy(QStringLiteral("ORDER BY ") + quoted + QStringLiteral(" ASC"))) return true;
  return SetOrderBy(QStringLiteral("ORDER BY ") + quoted + QStringLiteral(" DESC"));
}

// --- Statement pieces ---

QString TData::GetOrderBy() const { return QueryOrderBy(actualQuery); }
QString TData::GetQueryWithoutOrderBy() const { return QueryWithoutOrderBy(actualQuery); }
QString TData::GetQueryWhere() const { return QueryWhere(actualQuery); }
QString TData::GetQueryWhereWithAlias(const QString& alias) const { return WhereWithAlias(GetQueryWhere(), alias); }

// Only probes whether the statement can be wrapped, with count(*); nothing runs.
bool TData::CanAggregate() const { return AggregateSql(DB, actualQuery, QStringLiteral("count(*)")).has_value(); }

// The aggregate statement over the current statement; a statement that cannot be wrapped is
// refused before anything runs.
QString TData::aggregateStatement(const QString& selectList) const {
  const std::optional<QString> text = AggregateSql(DB, actualQuery, selectList);
  if (!text) throw ESqlError(QStringLiteral("Aggregate functions work on a query (SELECT or WITH) only; this statement is not run again."));
  return *text;
}

void TData::getMaxMin(const QString& column, QString& max, QString& min) {
  ISqlRunner& r = Runner();
  // The column expression is placed into the select list as given.
  r.SetText(aggregateStatement(QStringLiteral("max(") + column + QStringLiteral("), min(") + column + QLatin1Char(')')));
  r.Open();
  // With no row, max and min keep what the caller passed in.
  if (r.Eof()) return;
  max = r.Fields(0).IsNull() ? nullV : r.Fields(0).AsString();
  min = r.Fields(1).IsNull() ? nullV : r.Fields(1).AsString();
}

QString TData::GetAggregate(const QString& function, QString* statement) {
  ISqlRunner& r = Runner();
  const QString text = aggregateStatement(function);
  // The statement is handed out before it runs, so the caller has it even when the run throws.
  if (statement != nullptr) *statement = text;
  r.SetText(text);
  r.Open();
  return r.Eof() ? QString() : r.Fields(0).AsString();
}

// --- Search ---

bool TData::compareWithQuery(const QString& columnName, const QString& text) const {
  // An empty key highlights nothing; "*" matches any column.
  if (actualQueryKey.isEmpty()) return false;
  if (actualQueryKey != QLatin1String("*") && actualQueryKey != columnName) return false;
  if (actualQueryValue.startsWith(QLatin1Char('%'))) {
    // For "%abc%" the text between the first two '%' is "abc", and a cell matches when it contains
    // it; otherwise only an exact match counts.
    const QString part = actualQueryValue.section(QLatin1Char('%'), 1, 1);
    return text.contains(part);
  }
  return actualQueryValue == text;
}

// --- Filter ---

void TData::SetFilterRepair(TFilterRepair repair) { filterRepair() = std::move(repair); }

void TData::RunFilter(QString& filterText, const QString& searchText, bool containsVisibleAndChecked) {
  if (DB == nullptr || objName_.isEmpty()) return;
  const QString statement = FilterExecuteSql(*DB, objName_, filterText);
  const TSearchKey search = FilterSearchKey(filterText, searchText, containsVisibleAndChecked);
  try {
    // The first attempt runs the user's statement with the search key and value.
    AssigneDataToGrid(statement, search.key, std::nullopt, search.value);
  } catch (const ESqlError& error) {
    const TFilterRepair& repair = filterRepair();
    const QString condition = repair ? repair(*this, statement, error.Message()) : QString();
    // An empty hook or a blank condition throws the original error again.
    if (condition.trimmed().isEmpty()) throw;
    // filterText is rewritten before the rerun, so the caller receives the new text even if the
    // rerun fails.
    filterText = RepairedFilterText(filterText, condition);
    // The condition did not come from the user's typing: one query, in a read-only session.
    const QString repaired = RepairedFilterSql(*DB, objName_, condition);
    // The repaired load runs without a search key or value, inside the read-only run.
    const TReadOnlyRunResult result = RunReadOnly(*DB, sql, repaired, [&](ISqlRunner&) {
      AssigneDataToGrid(repaired, QString(), std::nullopt, QString());
    });
    // A refusal of the read-only run is reported ahead of a query error.
    if (!result.refusal.isEmpty()) throw ESqlError(result.refusal);
    if (!result.error.isEmpty()) throw ESqlError(result.error);
  }
}
