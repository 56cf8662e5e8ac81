// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the connection list on the left, the selected database's pages in the
// middle, the assistant's place on the right, the activity log and the status bar below.
// The window hosts the parts; the selection sequences, the keep-alive, the title and the
// status texts live in the classes it delegates to.
#include "catalog/dependencies/DepTree.h"
#include "catalog/selection/SchemaMenus.h"
#include "catalog/selection/TableHistory.h"
#include "foundation/thread/TObjectLoop.h"
#include "ui/main/TMainHooks.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QMenu;
class QPushButton;
class TSearch;
class TsearchByIdx;
class TsqlMemo2;
class QSplitter;
class QTabWidget;
class TConnectionList;
class TConnectionPanel;
class TDataPage;
class TDependencyEditor;
class TDependencyPanel;
class TDataProfiler;
class TCompare;
class TQueryTabs;
class TQueriesAnalyzePage;
class QAction;
class TColumn;
class TDb;
class TFunction;
class TFunctionsPage;
class TDashboardPage;
class TKeepAlive;
class TSchemaKeyLoad;
class TLogView;
class TAI;
class TMainAssistant;
class TMainStatusBar;
class TTable;
class TSchemaCommands;
class TSchemaPopup;
class TTablesPage;
class Toptions;
class TSelect;
class TExportColumns;
class TquerySpeedTest;
struct TStartupFiles;

class TMain : public QMainWindow {
  Q_OBJECT
public:
  // Creation (FormCreate): loads the configuration's connection list and builds the window.
  explicit TMain(QWidget* parent = nullptr);
  ~TMain() override;

  TMainHooks& Hooks() { return hooks_; }

  // Rows matched by the last table search (the schema browser's search sets it) and by the
  // last routine search.
  int srchTableFound = 0;
  int srchFncFound = 0;

  // --- Selection ---
  TDb* GetSelectedDb();
  TTable* GetSelectedTable();
  // The routine selected on the "Functions" page; none while the routine list is not loaded.
  TFunction* GetSelectedFunction();
  // The column named in the current row of the columns grid; none when no row is current.
  TColumn* GetSelectedColumn();
  void DatabasesGridClick();
  void TablesGridClick();
  // The "Functions" page's grid, from the connection's routine list (loaded when needed).
  void LoadFunctions();
  // The routine list is read again: with the database selection when ReloadWindow, else
  // the "Functions" page reloads.
  void RefreshFunctions(bool ReloadWindow);
  // The selected routine's definition in the routine editor, the status and the title.
  void FunctionsGridClick();
  // The "Dashboard" page follows the connection's dashboards: hidden when it has none.
  void DashboardLoadData(TDb& db);
  // Goes to a routine on the "Functions" page (loading the list when needed), makes its row
  // visible and current and finds `highlight` in its text as a whole word. Both texts are
  // cut before a "ˇ". False when no routine has that name.
  bool SelectFunction(const QString& FunctionName, const QString& highlight = QString());
  // "Save" under the routine editor: the edited text runs as the routine's drop-and-create
  // script; when it does not run the old text is shown again. True when it ran.
  bool SaveFunctionClick();
  // Ctrl+V in the routines grid: a routine of one input parameter is called once per line of
  // the clipboard, in a new query tab. False when nothing opened.
  bool PasteFunctionCalls();
  // The "Definition" page of the selected table: its name, comment and creation script; a
  // view's script is editable with "Save" and "Reload".
  void tsDefinitionShow();
  // "Save" under a view's definition; true when the view was saved.
  bool SaveViewClick();
  // The shared SQL highlighter's names: the selected connection's tables, and (in its
  // routine-name list) the columns of `table` (none without one).
  void UpdateSqlDataHighlighterNames(const QString& table);
  // Goes to a table; `doQuery` may carry a data filter (" WHERE …" or " ORDER BY …").
  void SelectTable(const QString& TableName, const QString& doQuery = QString(), const QString& highlight = QString());
  // Goes to the table and filters its data by a condition from outside the user's typing.
  void SelectTableWithOutsideFilter(const QString& TableName, const QString& condition);
  // tbBack: the previous table of the history.
  void GoBack();
  void RefreshTables(bool ReloadWindow);
  // Starts reading the connection's foreign keys in the background (the key pictures come
  // when they are in), or takes them at once where they are read on demand.
  // Held: the keys are read at once, the columns and indexes after keyLoad_->Release() (the
  // first page first).
  void StartKeyLoad(TDb& db, bool held = false);
  void CancelKeyLoad();
  TSchemaKeyLoad& KeyLoad() const { return *keyLoad_; }
  // The foreign-key diagram of the table (from the cached catalog).
  void PaintFkDiagram2(TDb& db, const TTable& table);
  // "Export schema diagram" of the connection list: the schema page of the selected connection.
  void Exportschemadiagram1Click();
  const TTableHistory& HistoryTables() const { return historyTables_; }

  // --- Title and status bar ---
  void SetTitle(bool setTableName);
  void StatusBarTableUpdate();
  // The table search: hides the tables grid rows whose names do not match the search box.
  void edtSearchTableChange();
  // The tables grid's marker column: the header cell flips favourites-only for the
  // connection, a data row's cell flips (and stores) that table's favourite mark.
  void TablesFavouritesHeaderClick();
  void TablesFavouriteClick(int row);
  void StatusBarFunctionsUpdate();

  // --- Life cycle ---
  // The first showing: with no registered connection the new-connection dialog opens; when
  // none results the window closes and false is returned. Runs once.
  bool FormShow(const QStringList& arguments = QStringList());
  // Every activation; the first one runs the automatic backup when it is switched on.
  void FormActivate();
  // A go-to request on the command line ("path=" + id + ":" + table).
  void HandleArguments(const QStringList& arguments);
  // Files on the command line. Before the first showing asks for a connection: one message
  // lists the files that cannot be opened, and every SQLite database is registered unless
  // a connection has it already (the first one is returned). Afterwards that database is
  // selected and its first table opens; SQL scripts open in query tabs of the selected
  // connection (one message lists those that cannot).
  TDb* RegisterStartupDatabases(const TStartupFiles& files);
  void OpenStartupFiles(const TStartupFiles& files, TDb* database);
  // The about box.
  void ShowAbout();
  // Dropped files (only while a connection is selected and its pages show): one opens as
  // a query tab, several are listed in "scriptFiles" to run. False when nothing was taken.
  bool DropFiles(const QStringList& files);
  // Tab's next stop after `from` on the path databases search → table search → tables grid
  // → data quick search (nullptr elsewhere); the widget is not focused yet.
  QWidget* TabFrom(QWidget* from);
  // A double click on a log line: a file banner the log wrote opens its file as a query.
  bool OpenLogLine(int row);

  // --- Dependency search (TMainDependencies.cpp) ---
  // The one entry of a search: the panel opens in place of the tables and routines lists
  // with the tree of the mode (table, routine or word) and object; with expandAll every group
  // is loaded and expanded at once.
  void OpenDependencies(TDepMode mode, const QString& object, bool expandAll);
  // "x": the routine editor's find bar goes, the object is gone to, the lists come back.
  void CloseDependencies();
  // The path of the selected node while the panel shows, else empty.
  QString GetSelectedDepFile();
  // Goes to what the selected node names (routine, view, table or file).
  void DependencyNodeSelected();
  // Hides the routine editor's find bar and clears its text.
  void TurnOffFncSearch();
  TDependencyPanel* DependencyPanel() const { return pnlTree_; }
  // --- Search commands (TMainSearch.cpp) ---
  // "Find a value anywhere in a database" (Ctrl+Shift+F): the "Search" dialog, then the
  // search it asks for. Nothing without an active selected connection.
  void actSearchExecute();
  // "Find table with index": the index search dialog, then the tables with such an index.
  void Findtablewithindex1Click();
  // The tables (and views, unless TablesOnly) with the column are listed and the definition
  // editor finds the upper-cased name; else "not found". False when nothing was shown.
  bool SearchTablesWithColum(bool TablesOnly, const QString& column);
  // The count of rows per table with the column that compare with the value, as a query in
  // a new query tab (an empty one when no table has the column).
  void SearchTablesWithColumAndValue(bool TablesOnly, const QString& column, const QString& value, const QString& op);
  // The routines whose definitions hold the text are listed and the routine editor finds it.
  bool SearchRoutines(const QString& text, bool wholeWords);
  // The tables with an index by that name (or with that column) are listed, "Indexes" shows
  // its filter bar with the text.
  bool SearchTablesWithIndex(const QString& text, bool byColumn);
  // A list of quoted names in the tables grid ("T", "V" and favourites-only off) or the
  // routines grid; the first row shown becomes current.
  void TablesMultiSearch(const QString& list);
  void functionMultiSearch(const QString& list);
  // An editor's find bar on, with the text and the whole-word choice.
  static void TurnOnFncSearch(TsqlMemo2* editor, const QString& text, bool wholeWord);
  QAction* SearchAction() const { return actSearch_; }
  QAction* FindTableWithIndexAction() const { return actFindIndex_; }
  TSearch* SearchDialog() const { return search_; }
  TsearchByIdx* SearchByIdxDialog() const { return searchByIdx_; }
  // "Stop" of a running search (shown in the status bar while one runs).
  QPushButton* SearchStopButton() const { return btnStopSearch_; }
  TObjectLoop& SearchLoop() { return searchLoop_; }
  TDependencyEditor* DependencyEditor() const { return tsEditor_; }

  // --- Popup menus of the schema grids ---
  // Hands an item's command over; items whose command lies elsewhere stay hidden until
  // then. An empty function hides the item again.
  void SetSchemaCommandHook(TSchemaItem item, std::function<void()> command);
  // The copy buttons of the tables and routines lists: the list on the clipboard, then an
  // information box.
  void CopyTableList();
  void CopyFunctionList();
  // Carries out an item of the schema menus on the current selection.
  void RunSchemaItem(TSchemaItem item);
  TSchemaPopup* SchemaPopup(TSchemaMenu menu) const;
  // Fills in a menu for the current selection; false when it shows no item.
  bool PrepareSchemaPopup(TSchemaMenu menu);
  // The creation script of the selected table in a query tab ("Show query", and "Edit as
  // query" under a view's definition).
  void ShowCreateScript();
  // Ctrl+I and the menu: the selected table's index re-creation script on the clipboard.
  void CopyRecreateIndexes();

  // --- Exports (TMainExport.cpp) ---
  // "Export data as" item on a table: the export dialog with the question and the query's
  // condition, then the rows as statements into a file or a new query tab. A failed or
  // cancelled export says so once and writes nothing.
  void ExportTableAs(TDb& db, const TTable& table, const QString& query, TSchemaItem item);
  // "Export columns" on the selected table.
  void ShowExportColumns();
  // "Save … to file" on the selected routine.
  void SaveRoutineToFile();

  // --- Analysis commands (TMainAnalysis.cpp) ---
  // "Show join in Data" of the outgoing keys grid's menu or (`incoming`) of the incoming
  // one: the rows with a related row as the data filter, not run.
  void ShowJoinInData(bool incoming);
  // "Select rows … with no match …" of a virtual key: its table with the rows whose key
  // finds no referenced row.
  void SelectNoMatch();
  // The detail tool bar's join query: the detail rows of the filtered master rows in a
  // query tab.
  void JoinQueryClick();
  // "Variability of columns": the distinct counts of the current index's columns in a query tab.
  void ColumnVariability();
  // "Check for Changes - New Records": the rows after the greatest primary key among the
  // current statement's rows, then "Check for Changes".
  void CheckNewRecords();
  // "Export connection string" of the connection list's menu.
  void ExportConnectionString();
  // "Export fake constraints": the selected table's virtual keys as a script in a query tab.
  void ExportFakeConstraints();

  // --- Parts (for the program's other windows and tests) ---
  TConnectionList& ConnectionList() { return *list_; }
  TConnectionPanel* ConnectionPanel() const { return panel_; }
  TTablesPage* TablesPage() const { return tablesPage_; }
  TFunctionsPage* FunctionsPage() const { return functionsPage_; }
  TDashboardPage* DashboardPage() const { return dashboardPage_; }
  // "Queries analyze": the statement sampler.
  TQueriesAnalyzePage* AnalyzePage() const { return analyzePage_; }
  TDataPage* DataPage() const { return dataPage_; }
  TQueryTabs* QueryTabs() const { return queryTabs_; }
  QAction* NewQueryAction() const { return actNewQuery_; }
  // "Options" (F12), made once.
  Toptions* Options() const { return options_; }
  QAction* OptionsAction() const { return actOptions_; }
  // The query builder ("\"Select\" joined script") and the speed test ("RUN n x"), made once.
  TSelect* SelectBuilder() const { return select_; }
  // The data profiler ("Check for Changes"), made once.
  TDataProfiler* DataProfiler() const { return profiler_; }
  // "Compare" of the connection list's menu, made when first asked for.
  TCompare* Comparer();
  // "Check for Changes": the data panel moves into the profiler, shown modally; closing it
  // brings the panel back.
  void btnAnalyzeClick();
  TquerySpeedTest* SpeedTest() const { return speedTest_; }
  QTabWidget* MainPages() const { return pcMain_; }
  TMainStatusBar* Status() const { return status_; }
  TKeepAlive& KeepAlive() const { return *keepAlive_; }
  TLogView* LogView() const { return logView_; }
  // The assistant (lives as long as the window) and its place in the window.
  TAI* Assistant() const;
  TMainAssistant* AssistantArea() const { return assistant_; }

  // --- Hand-offs to the assistant (ignored while it answers a question) ---
  // "Add new by AI" of the foreign keys: the table's name and script, sent at once.
  void AddNewByAi(const QString& tableName, const QString& tableDefinition);
  // The same for the selected table and the text of its script editor, once the virtual-key
  // tables exist.
  void AddNewByAiOfSelectedTable();
  // "Create tables by AI": the question is prepared and the assistant shown; nothing is sent.
  void CreateTablesByAi();
  // The schema editing commands of the browser's menus, buttons and clicks.
  TSchemaCommands& SchemaCommands() const { return *schemaCommands_; }
  bool AppStarting() const { return appStarting_; }

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildLayout();
  // Reads the sizes of db's tables once the window has shown its first rows, and shows them.
  void LoadTableSizesLater(const TDb& db);
  void BuildMenus();
  // The diagram's table presses and the schema page command.
  void ConnectFkDiagram();
  // The data page and the query tabs take the steps of the selection sequences.
  void InstallPageHooks();
  // "\"Select\" joined script": the query builder on the selected table.
  void ShowSelectBuilder();
  // "Backup" and the automatic backup at start run the backup dialog.
  void InstallBackupCommands();
  // "Check for Changes" on the data page opens the data profiler.
  void InstallDataProfiler();
  // "Compare" on the connection list's menu opens the database comparer.
  void InstallCompare();
  // The export items of the schema menus and of the data grids' menu.
  void InstallExportCommands();
  // The sampler, the relation filters, "Variability of columns", the new-records check and
  // the exports of a connection string and of virtual keys.
  void InstallAnalysisCommands();
  // "Queries analyze" shows only for MS SQL, MySQL and PostgreSQL connections; the sampler stops when
  // it hides.
  void ShowAnalyzePage(const TDb* db);
  // The "Data" page of the table pages becomes current when it shows.
  void ShowDataPage();
  // "Restore database" (MS SQL connections only).
  void Restoredatabase1Click();
  // A backups row: its files are shown in the file manager.
  void BackupsGridDblClick(int row);
  void UpdateBackButton();
  // The selection steps of SelectTable before the data filter; false when there is no such table.
  bool ShowTable(const QString& TableName, const QString& highlight);
  // Hands `filter` to the data page unless its editor holds it already.
  void ApplyDataFilter(const QString& filter);
  // pcTable's page changed: the triggers page loads the routine list it needs.
  void TablePageChanged();
  // pcMain's page changed: the "Functions" page loads the routines it shows.
  void MainPageChanged();
  // The "Functions" page shows only for MS SQL, MySQL and PostgreSQL connections.
  void ShowFunctionsPage(const TDb* db);
  void InstallTabPath();
  void InstallSchemaMenus();
  // The dependency panel, the "Editor" page and the commands that open them.
  void InstallDependencies();
  // The "Search" menu, its dialogs and the search's "Stop".
  void InstallSearch(QMenu* menu);
  // The connection the search commands work on: the selected one when active and connected.
  TDb* SearchableDb();
  // F3 / Shift+F3 in the dependency tree: the routine editor's search goes on.
  void FindAgainInRoutine(bool backwards);
  // The column of the current row of the columns grid (empty when none).
  QString SelectedColumnName() const;
  // Makes the row current; the database selection runs also when it already was.
  void SelectConnectionRow(int row);
  void FillTables(TDb& db);
  void SetPanelWidth(int width, bool tabsOnLeft);
  bool PageAreaShown() const;
  bool CanTakeDrops();
  // The bottom panel: closed (height 0) or open at the log's working height.
  void OpenLogPanel(bool open);

  std::unique_ptr<TConnectionList> list_;
  TMainHooks hooks_;
  TTableHistory historyTables_;
  TConnectionPanel* panel_ = nullptr;
  QTabWidget* PageControl1_ = nullptr;
  QCheckBox* chkAutoBackup_ = nullptr;
  QWidget* PanelMain_ = nullptr;
  TDependencyPanel* pnlTree_ = nullptr;
  TDependencyEditor* tsEditor_ = nullptr;
  QTabWidget* pcMain_ = nullptr;
  TTablesPage* tablesPage_ = nullptr;
  TFunctionsPage* functionsPage_ = nullptr;
  TDashboardPage* dashboardPage_ = nullptr;
  TQueriesAnalyzePage* analyzePage_ = nullptr;
  bool keysMenuIncoming_ = false;  // the keys grid whose menu opened last
  TDataPage* dataPage_ = nullptr;
  TQueryTabs* queryTabs_ = nullptr;
  QAction* actNewQuery_ = nullptr;
  QAction* actOptions_ = nullptr;
  QMenu* menuSearch_ = nullptr;
  QAction* actSearch_ = nullptr;
  QAction* actFindIndex_ = nullptr;
  TSearch* search_ = nullptr;
  TsearchByIdx* searchByIdx_ = nullptr;
  QPushButton* btnStopSearch_ = nullptr;
  TObjectLoop searchLoop_;
  Toptions* options_ = nullptr;
  TSelect* select_ = nullptr;
  TDataProfiler* profiler_ = nullptr;
  TCompare* compare_ = nullptr;
  TExportColumns* exportColumns_ = nullptr;  // "Export columns", made on first use
  TquerySpeedTest* speedTest_ = nullptr;
  QWidget* PanelAiParent_ = nullptr;
  QSplitter* SplitterAI_ = nullptr;
  TMainAssistant* assistant_ = nullptr;
  QSplitter* Splitter2_ = nullptr;
  QWidget* LogPanel_ = nullptr;
  TLogView* logView_ = nullptr;
  TMainStatusBar* status_ = nullptr;
  TKeepAlive* keepAlive_ = nullptr;
  // The selected connection's foreign keys, read after its table list is on screen.
  std::unique_ptr<TSchemaKeyLoad> keyLoad_;
  bool appStarting_ = true;
  bool shown_ = false;
  bool showQueued_ = false;
  bool endedAtStart_ = false;
  QStringList arguments_;
  // The table a go-to request selects together with its database, in place of the table of
  // the same name as before: the database selection loads it as its first table.
  QString goToTable_;
  std::map<TSchemaMenu, TSchemaPopup*> popups_;
  std::map<TSchemaItem, std::function<void()>> schemaHooks_;
  std::unique_ptr<TSchemaCommands> schemaCommands_;
};
