// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Data" page of the selected table: the filter editor with its quick search, the master
// grid with its tool bar, and under a splitter the detail panel whose grid follows a foreign
// key of the master table (the relation combo lists the keys that point to the table first,
// then the table's own keys). The page owns the two data controllers `dataMaster` and
// `dataDetail` and their grids.
//
// What belongs to other windows is reached through hooks and signals the main window
// connects: the assistant's repair of a failing filter, going to a table ("Open table",
// "back"), the change checks and the join query.
#include "data/DetailStep.h"
#include "data/TData.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class TDb;
class TdataForm;
class TStringGrid;
class TStringGridView;
class TTable;
class TsqlMemo2;

class TDataPage : public QWidget {
  Q_OBJECT
public:
  explicit TDataPage(QWidget* parent = nullptr);
  ~TDataPage() override;
  TDataPage(const TDataPage&) = delete;
  TDataPage& operator=(const TDataPage&) = delete;

  // --- The controllers and controls other parts of the window use ---
  TData& dataMaster() { return *dataMaster_; }
  TData& dataDetail() { return *dataDetail_; }
  TStringGrid& DataGrid() { return *masterGrid_; }
  TStringGrid& DataGridDetail() { return *detailGrid_; }
  TStringGridView* DataGridView() const { return masterView_; }
  TStringGridView* DataGridDetailView() const { return detailView_; }
  TsqlMemo2* SqlData() const { return sqlData_; }
  QLineEdit* edtSearchData() const { return edtSearchData_; }
  QComboBox* cbbFks() const { return cbbFks_; }
  QToolButton* tbBack() const { return tbBack_; }
  // Shows the back-to-previous-table button (hidden until there is a previous table).
  void SetBackVisible(bool visible);
  QWidget* DataPanel() const { return dataPanel_; }
  TDb* Db() const { return db_; }
  TTable* Table() const { return table_; }

  // --- The table selection ---
  // Binds the master to the connection and table and loads its rows, fills the relation
  // combo from the catalog and sets up the detail panel (cbbFksSelect). A failing load is
  // shown in an error box. With no table the page is cleared.
  void SetTable(TDb* db, TTable* table);
  // Fills the relation combo (the entry `chosen` stays chosen when it is there; else none)
  // and sets up the detail panel.
  void SetRelations(const QStringList& entries, const QString& chosen = QString());

  // --- The filter ---
  // "execute": runs the filter editor's text against the table, the quick search's text
  // highlighted; on failure the repair hook may propose a condition (see SetFilterRepair).
  void btnExecuteClick();
  // "execute" for a watch over the data: the same statement, but a failure opens no box and
  // asks for no repair; its text is returned (empty when the rows loaded) and `cancelled`
  // says whether the user cancelled it.
  QString ExecuteQuietly(bool& cancelled);
  // "clear": empties the quick search and the filter editor, then "execute".
  void btnClearClick();
  // Puts `filter` into the filter editor and runs "execute" when it differs (going to a table).
  void SetFilterAndExecute(const QString& filter);
  // The same for a condition from outside the user's typing: it is shown in the editor and
  // runs only as one query, in a read-only session.
  void SetOutsideFilterAndExecute(const QString& condition);
  // The assistant's repair: (table name, failing statement, error text) → a condition, or
  // empty for none. A proposed condition goes into the filter editor and runs read-only;
  // a reply that is not one query is refused with a message and never sent.
  using TFilterRepairHook = std::function<QString(const QString& table, const QString& statement, const QString& error)>;
  void SetFilterRepair(const TFilterRepairHook& hook) { filterRepair_ = hook; }

  // --- The detail relation ---
  // The relation combo's choice: shows or hides the detail controls, then DataGridClick.
  void cbbFksSelect();
  // The master-row step: the detail grid shows the rows related to the current master row,
  // loading only when its statement changes.
  void DataGridClick();
  QString DetailStatement() const { return detailStep_->Statement(); }
  bool DetailShown() const;

  // --- Hooks of the main window ---
  // "Maximize": moves DataPanel() into the detached data window "Data" (TdataForm, shown
  // modally); pressed there, it moves the panel back, closes the window and fits the widths.
  void btnMaximizeClick();
  // Another window instead of the data window: given the panel and the caption (the table
  // name); RestoreDataPanel puts the panel back.
  using TMaximizeHook = std::function<void(QWidget* panel, const QString& caption)>;
  void SetMaximizeHook(const TMaximizeHook& hook) { maximize_ = hook; }
  // Puts DataPanel() back on this page (after the detached window closes) and fits the widths.
  void RestoreDataPanel();
  // Fits the column widths of the master and detail grids to their contents.
  void fitWidths();
  // "Check for Changes" and "Check for Changes - New Records"; each button shows only
  // while its hook is set.
  void SetCheckForChangesHooks(const std::function<void()>& changes, const std::function<void()>& newRecords);
  // The join-query button of the detail tool bar; it shows only while the hook is set.
  void SetJoinQueryHook(const std::function<void()>& hook);
  // "Export query to" > "file" (F6) of the filter editor's menu `pmSqlData`: the filter
  // editor's text into a file named after the table label. True when a file was written.
  bool ExportFilterToFile();
  QMenu* FilterMenu() const { return pmSqlData_; }
  QAction* ExportFilterAction() const { return exportFilterAction_; }

signals:
  // "Open table": go to the detail table with the detail statement.
  void openTableRequested(const QString& table, const QString& statement);
  // The back-to-previous-table button.
  void backRequested();
  // A data grid was clicked (the window updates its status bar and the assistant).
  void dataGridClicked(TData& data);
  // The status-line text of a data grid (panel 2 of the main window's status bar).
  void statusTextChanged(const QString& text);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildTopBar(QWidget* panel);
  void buildFilterMenu();
  QToolBar* buildDataToolBar(const QString& name, TData& data, bool master);
  void buildDetailPanel(QWidget* panel);
  void bindLabels();
  void edtSearchDataChange();
  void SqlHistorySelect(int index);
  void deleteRecord(TData& data);
  void applyDetailHeight();  // the detail panel's share of the splitter
  void showError(const QString& text);
  // The statement of "execute": the filter editor's text, tidied (returned in `filter`).
  QString filterStatement(QString& filter);
  // Loads the master grid through it with the quick search; failures reach the caller.
  void loadFilter(const QString& statement);
  void loadRepaired(const QString& condition, const QString& oldFilter);
  // Loads the grid through `statement` as a read-only query; a refusal or failure is shown.
  void loadReadOnly(const QString& statement);

  TDb* db_ = nullptr;
  TTable* table_ = nullptr;
  std::unique_ptr<TStringGrid> masterGrid_;
  std::unique_ptr<TStringGrid> detailGrid_;
  std::unique_ptr<TData> dataMaster_;
  std::unique_ptr<TData> dataDetail_;
  std::unique_ptr<TDetailStep> detailStep_;

  QWidget* dataPanel_ = nullptr;
  TsqlMemo2* sqlData_ = nullptr;
  QMenu* pmSqlData_ = nullptr;
  QAction* exportFilterAction_ = nullptr;
  QLineEdit* edtSearchData_ = nullptr;
  QCheckBox* chkContains_ = nullptr;
  QCheckBox* chkNumbers_ = nullptr;
  QPushButton* btnExecute_ = nullptr;
  QPushButton* btnClear_ = nullptr;
  QLabel* lblTable_ = nullptr;
  QLabel* lblTable2_ = nullptr;
  QComboBox* sqlHistory_ = nullptr;
  QLabel* labRows_ = nullptr;
  QToolBar* toolBarMaster_ = nullptr;
  QToolButton* tbBack_ = nullptr;
  QAction* tbBackAction_ = nullptr;
  QList<QAction*> checkChangesActions_;  // "Check for Changes", "... - New Records"
  QAction* joinQueryAction_ = nullptr;
  TStringGridView* masterView_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* panel9_ = nullptr;
  QComboBox* cbbFks_ = nullptr;
  QPushButton* btnOpenTable_ = nullptr;
  QLabel* lblDetailTable_ = nullptr;
  QLabel* labRowsDetail_ = nullptr;
  QToolBar* toolBarDetail_ = nullptr;
  TStringGridView* detailView_ = nullptr;

  TFilterRepairHook filterRepair_;
  TMaximizeHook maximize_;
  std::function<void()> checkChanges_;
  std::function<void()> checkNewRecords_;
  std::function<void()> joinQuery_;
  TdataForm* dataForm_ = nullptr;
  bool maximized_ = false;
  int detailHeight_ = 0;
  bool detailHeightPending_ = false;
  bool settingSearch_ = false;
};
