// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controller of one data grid: it loads the rows of a table or view (or of any query
// result) into a TStringGrid a page of 1000 rows at a time, keeps the statement that made
// the content and its pieces, the filter and column-set histories, the ordering, and the
// texts the window shows around the grid. It knows no widgets: the row label, the object
// name label, the filter-history list, the status-bar text, the undo button and whether the
// grid shows are plain values here with a signal each; the view binds widgets to them.
//
// Grid conventions: row 0 holds the column names, column 0 the row marker ("." loaded row,
// "+" the empty placeholder row of an empty result, "x" the auto-load row at the end of a
// partly loaded result). Grid column i (i >= 1) shows column i - 1 of GetColumns(). A hidden
// column has width -1; its former width is kept in the column's `width` field.
//
// Paging: the view calls NeedsNextPage(row) for each row it is about to draw (or once for
// the last visible row) and LoadNextPage(row) when that is true; "select all" calls
// LoadAllPages() first.
//
// Statements run on the record's catalogRunner when one is set (tests answer through a
// recording runner), else on the shared runner `sql` after DB->dbConnect().
//
// Query results without a table (query tabs): set no table and call LoadResult(runner) with
// a runner whose statement has just been opened (Open fetches every row). The controller
// then owns a `columnList` made from the result's fields (name and a type word from the
// field type, so numeric columns right-align), moves every row into the grid (no paging,
// no "x" row; the runner is left closed), shows "n / n" in the row label and fits the widths. GetColumns() returns that
// list; table-only operations (RefreshRow, SetOrderBy, histories) do nothing in this mode.
#include "catalog/TColumn.h"
#include "data/RowCountLoad.h"
#include "foundation/sql/TSqlResult.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ISqlRunner;
class TDb;
class TStringGrid;
class TTable;

// Preset column values for new rows, given by the caller of a load.
using TKeyValues = QMap<QString, QString>;

class TData : public QObject {
  Q_OBJECT
public:
  static constexpr int minWidth = 40;  // default column width
  static constexpr int minLinksForOpenUrlWindow = 2;
  static constexpr int headImgWidth = 15;
  static constexpr int pageRows = 1000;
  static inline const QString fakeRow = QStringLiteral("+");
  static inline const QString autoLoadRow = QStringLiteral("x");

  // Binds the controller to the grid and adds it to DataList. The grid must outlive it.
  explicit TData(TStringGrid& grid, QObject* parent = nullptr);
  ~TData() override;
  TData(const TData&) = delete;
  TData& operator=(const TData&) = delete;

  // Every controller, in creation order.
  static const QList<TData*>& DataList();
  // The controller of a grid, or nullptr.
  static TData* loadByGrid(const TStringGrid* grid);

  // --- State (public fields, as the rest of the program reads them) ---
  QString actualQuery;       // the statement of the current content, without paging
  QString actualQueryKey;    // "*" or empty
  QString actualQueryValue;  // the searched text, or "%" + text + "%"
  std::optional<TKeyValues> keyValues;
  bool FDoubleClickAllowed = true;
  qint64 lastSelectedRows = -1;
  int gridRow = 0, gridCol = 0, gridRowOld = 0, gridColOld = 0;
  bool paintAvailable = true;
  TStringGrid* dataGrid = nullptr;
  // The single-step undo record of the editing commands.
  QString historyColumn, historyValue, historyWhere;
  int historyColNum = 0, historyRowNum = 0;
  TTable* table = nullptr;
  TDb* DB = nullptr;
  QString lastQuery;
  std::unique_ptr<TColumnList> columnList;  // when set, used instead of the catalog columns

  // --- Binding ---
  // Sets the object: the name (and its description as hint), the formatting rules of the
  // table for the connection, the filter history, and the grid sized to the columns + 1
  // (default width minWidth, column 0 width 10). A null table clears the name.
  void SetTable(TDb* db, TTable* tbl);

  // --- Loading ---
  // Loads the first page (see the notes at the top). An empty SqlQuery loads the whole
  // object in its default order. Failures hide the grid and reach the caller (ESqlError).
  void AssigneDataToGrid(const QString& SqlQuery, const QString& SqlKey, const std::optional<TKeyValues>& par_keyValues,
                         const QString& SqlValue);
  void Refresh();  // AssigneDataToGrid(actualQuery, "", none, "")
  // Re-reads the current grid row by its key; false when no condition or no row.
  bool RefreshRow();
  // Loads a result that `runner` holds open into the grid (mode without a table). The
  // result is taken out of the runner (which holds no rows afterwards) and its rows are
  // freed as they reach the grid.
  void LoadResult(ISqlRunner& runner);

  // --- Paging ---
  // The count of a full first page is read after it, on the connection's database thread;
  // until it comes the row label shows the rows loaded and a page's worth more can load.
  bool RowCountPending() const;
  // Counts now, in place of the pending count (for what needs the whole count at once).
  void AwaitRowCount();
  // Rows added (delta > 0) or deleted by an edit: the counts and the label follow.
  void ChangeRowCount(qint64 delta);
  // A query result's first rows while the rest is fetched (the row label says so); the whole
  // result replaces them through LoadResult. KeepFirstRows: the fetch was stopped, what shows stays.
  void ShowFirstRows(TSqlResult rows, const QString& statement);
  void KeepFirstRows();
  bool NeedsNextPage(int row) const;  // row holds the auto-load marker
  void LoadNextPage(int row);         // loads the page starting at that grid row
  void LoadAllPages();                // pulls every remaining page

  // --- Ordering ---
  // New actualQuery = GetQueryWithoutOrderBy trimmed + " " + clause trimmed; clears key and
  // value; when the statement changed, stores the clause as the table's default order and
  // refreshes. True when it changed.
  bool SetOrderBy(const QString& orderBy);
  // A header click on grid column `col` (>= 1): "ORDER BY col ASC", or DESC when ASC was
  // already the order. False when nothing changed (no such column).
  bool OrderByHeader(int col);

  // --- Statement pieces ---
  QString GetQuery() const { return actualQuery; }
  QString GetOrderBy() const;               // text after the first " ORDER BY "
  QString GetQueryWithoutOrderBy() const;   // up to and including the blank before it
  QString GetQueryWhere() const;            // text after the first " WHERE "
  QString GetQueryWhereWithAlias(const QString& alias) const;
  // Aggregates run over the current statement as a derived table (AggregateSql): only a
  // statement that is one query has them. A statement without them makes the two below
  // throw ESqlError before anything runs.
  bool CanAggregate() const;
  // max and min of a column expression over the current statement (left unchanged when no row;
  // a NULL is the NULL marker nullV).
  void getMaxMin(const QString& column, QString& max, QString& min);
  // The aggregate of the current statement: "SELECT " + function + " FROM (" statement ") …".
  // Returns the statement run and its first value.
  QString GetAggregate(const QString& function, QString* statement = nullptr);

  // --- Columns ---
  const TColumnList* GetColumns();  // columnList when set, else the catalog's (may be null)
  QList<TColumn*> getColumnsWithPKs();
  int GetPkIndex();                  // grid column of a one-column key, else 0
  QString GetTableObj(bool FirstLetterUpper = false) const;
  void ShowCol(int index);           // 0-based column index into GetColumns()
  void HideCol(int index);
  // The column chooser's OK: one flag per column of GetColumns(); shows and hides the
  // columns and updates the column-set history.
  void ApplyColumnChoice(const QList<bool>& checked);
  // The column-set history entries (comma-separated quoted names; "" = all columns).
  QStringList ColumnHistory() const { return columnHistory_; }
  void CheckColumnHistory();
  bool ColumnSetApplied() const;  // a column set hides columns (top-left cell painted yellow)

  // --- Search highlighting ---
  bool compareWithQuery(const QString& columnName, const QString& text) const;

  // --- Filter ---
  // Runs the filter editor text with the search state: the statement built by
  // FilterExecuteSql, the search key and value, then AssigneDataToGrid. When that fails and
  // FilterRepair gives a new condition, the filter text becomes "/* old */ " + line break +
  // the new one (returned through filterText) and the load is repeated; otherwise the
  // failure reaches the caller.
  void RunFilter(QString& filterText, const QString& searchText, bool containsVisibleAndChecked);
  // The hook that asks the assistant for a corrected condition: (controller, statement,
  // error text) -> new condition, or empty for none. Empty hook: the failure stands.
  using TFilterRepair = std::function<QString(TData&, const QString& statement, const QString& error)>;
  static void SetFilterRepair(TFilterRepair repair);

  // --- Filter history ---
  void SqlHistoryAdd(const QString& statement);
  void LoadHistory();
  QStringList SqlHistory() const { return sqlHistory_; }
  int SqlHistoryIndex() const { return sqlHistoryIndex_; }  // -1 = no item shown

  // --- Texts around the grid ---
  QString ObjName() const { return objName_; }  // the name label; the table name
  QString ObjHint() const { return objHint_; }
  QString RowsText() const { return rowsText_; }  // the row label
  QString StatusText() const { return statusText_; }
  bool GridVisible() const { return gridVisible_; }
  bool UndoVisible() const { return undoVisible_; }
  void SetUndoVisible(bool visible);
  // Rewrites the status text from the selection (the click and mouse-up handler).
  void UpdateStatus();
  // The foreign-key navigation of the context menu: the view sets it when it has a
  // foreign-key list; given a constraint name. Empty: the menu shows no key items.
  std::function<void(const QString& constraintName)> fkNavigate;

  // The table name (the name label's text) and it quoted.
  QString TableName() const { return objName_; }
  QString QuotedName() const;
  // The runner statements go to.
  ISqlRunner& Runner() const;

signals:
  void objNameChanged(const QString& name, const QString& hint);
  void rowsTextChanged(const QString& text);
  void statusTextChanged(const QString& text);
  void gridVisibleChanged(bool visible);
  void undoVisibleChanged(bool visible);
  void sqlHistoryChanged(const QStringList& items, int index);
  void loaded();  // a load or a page finished

private:
  QString aggregateStatement(const QString& selectList) const;
  void setGridVisible(bool visible);
  void setRowsText(const QString& text);
  void setStatusText(const QString& text);
  void addAutoLoadRow(bool fullPage);
  void showResult(TSqlResult result, const QString& statement, bool more);
  void countRows(const QString& countStatement, bool filtered, int firstPageRows);
  TRowCounts countInPlace(const TRowCountAsk& ask);
  void applyRowCounts(const TRowCounts& counts);
  void applyColumnSet();
  QString historyFile(const QString& extension) const;

  QString objName_;
  QString objHint_;
  QString rowsText_;
  QString statusText_;
  bool gridVisible_ = true;
  bool undoVisible_ = false;
  QStringList sqlHistory_;
  int sqlHistoryIndex_ = -1;
  QStringList columnHistory_;
  std::unique_ptr<TRowCountLoad> rowCount_ = std::make_unique<TRowCountLoad>();
  TRowCountAsk countAsk_;  // what the last load counts (a filter's: the table's rows apart)
  qint64 countDelta_ = 0;         // rows added or deleted while the count was read
};
