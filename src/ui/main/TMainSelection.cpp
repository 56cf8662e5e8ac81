// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's two selection sequences — a database, then a table — and going to a
// table by name, back through the history and reloading the catalog.
#include "ui/main/TMain.h"

#include "catalog/SchemaKeyLoad.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/GoToRequest.h"
#include "catalog/selection/KeepAlive.h"
#include "catalog/selection/TableFilter.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/StartupTrace.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TSql.h"
#include "maintenance/BackupIndex.h"
#include "query/widgets/TSqlHighlighter.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TMainAssistant.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TStatisticsPage.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

namespace {
constexpr int kNameCol = 1;

// Painting of a widget is suspended for a scope and resumed in every case. Not before its
// window's first exposure: a window exposed while its painting is off stays black on X11
// until it is resized (a database opened by the command line runs before that exposure).
class TPaintingSuspended {
public:
  explicit TPaintingSuspended(QWidget* widget) : widget_(widget), was_(widget->updatesEnabled()) {
    if (widget_->windowHandle() && !widget_->windowHandle()->isExposed()) return;
    widget_->setUpdatesEnabled(false);
  }
  ~TPaintingSuspended() { widget_->setUpdatesEnabled(was_); }
  TPaintingSuspended(const TPaintingSuspended&) = delete;
  TPaintingSuspended& operator=(const TPaintingSuspended&) = delete;

private:
  QWidget* widget_;
  bool was_;
};

// Opens the database and reads its table list; false (the error logged and shown) when
// either fails.
bool OpenWithTables(TDb& db) {
  if (!db.Prepared()) return false;
  try {
    return db.dbConnect() && db.GetTables() != nullptr;
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return false;
  }
}
} // namespace

TDb* TMain::GetSelectedDb() { return list_->GetSelectedDb(); }

TTable* TMain::GetSelectedTable() {
  return tablesPage_->SelectedTable(GetSelectedDb());
}

void TMain::DatabasesGridClick() {
  // 1.-2.
  CancelKeyLoad();
  keepAlive_->Stop();
  status_->SetPanel(0, QString());
  status_->SetPanel(1, QString());
  pcMain_->hide();
  const QString rememberedTable = goToTable_.isEmpty() ? tablesPage_->CurrentName() : goToTable_;
  TDb* db = GetSelectedDb();
  {
    const TPaintingSuspended suspended(this);
    tablesPage_->Pages()->hide();
    // 3.
    if (db) {
      status_->SetPanel(0, QStringLiteral("db: ") + db->name);
      PageControl1_->setTabText(0, db->name);
      db->functions.reset();
    }
    functionsPage_->Clear();
    srchFncFound = 0;
    // 5.
    if (db && OpenWithTables(*db)) {
      TraceStartup("connected, table list read");
      tablesPage_->SearchBox()->clear();
      TSqlHighlighter::SetDialect(db->isMsSql() ? TSqlDialect::MsSql2000 : TSqlDialect::MySql);
      if (hooks_.databaseOpened) hooks_.databaseOpened(*db);
      keepAlive_->Start();
      tablesPage_->GridView()->setVisible(!db->tables->empty());
      pcMain_->show();
      tablesPage_->Fill(db);
      TraceStartup("tables grid filled");
      LoadTableSizesLater(*db);
      edtSearchTableChange();
      StartKeyLoad(*db, true);  // columns and indexes once the first table's page is on screen
      ShowFunctionsPage(db);
      ShowAnalyzePage(db);
    } else {
      // 6.
      if (db && db->active != 1) status_->SetPanel(1, QStringLiteral("Database is not active. Click to ON."));
      tablesPage_->Fill(nullptr);
      tablesPage_->GridView()->hide();
      pcMain_->hide();
    }
    // 7.
    actNewQuery_->setVisible(db && db->active == 1 && PageAreaShown());
    menuSearch_->menuAction()->setVisible(actNewQuery_->isVisible());
    actSearch_->setVisible(actNewQuery_->isVisible());
    actFindIndex_->setVisible(actNewQuery_->isVisible());
    SetTitle(true);
  }
  // 9. The table of the same name stays selected (or the go-to request's table is).
  const int row = tablesPage_->RowOfName(rememberedTable);
  if (row > 0) {
    const QSignalBlocker quiet(tablesPage_);
    tablesPage_->Grid().SetCurrent(kNameCol, row);
  }
  historyTables_.Clear();
  UpdateBackButton();
  if (db && db->active == 1 && PageAreaShown()) {
    // A server's table list on screen now, before the first table's statements (a file's
    // first page comes at once: one paint for both).
    if (keyLoad_->Running()) {
      panel_->DatabasesGridReduce();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);  // the grid's place first
      repaint();
    }
    TablesGridClick();
  }
  if (pcMain_->currentWidget() == functionsPage_ && PageAreaShown()) {
    MainPageChanged();  // the routines of the new connection
  } else {
    StatusBarTableUpdate();
  }
  // 10.
  assistant_->DatabaseSelected(db != nullptr);
  keyLoad_->Release();
}

void TMain::LoadTableSizesLater(const TDb& db) {
  if (!db.TableSizesPending()) return;
  // After the first rows are drawn: not while their count is read on the database thread
  // (the window draws them meanwhile, and the sizes would wait behind it), nor inside the
  // wait of another statement (whose event loop runs this timer too): then a little later.
  constexpr int kRetryMs = 50;
  const auto busy = [this] { return StatementRunning() || dataPage_->dataMaster().RowCountPending(); };
  QTimer::singleShot(busy() ? kRetryMs : 0, this, [this, busy, id = db.id] {
    TDb* selected = GetSelectedDb();
    if (selected == nullptr || selected->id != id || !selected->TableSizesPending()) return;
    if (busy()) {
      LoadTableSizesLater(*selected);
      return;
    }
    try {
      if (!selected->LoadTableSizes()) return;
    } catch (const ESqlCancelled&) {
      return;  // the user stopped it: the sizes stay unknown
    } catch (const ESqlError& e) {
      Log().AddError(e.Message());
      return;
    }
    tablesPage_->UpdateSizes(selected);
    panel_->DatabasesGrid()->viewport()->update();  // the connection's size
  });
}

void TMain::TablesGridClick() {
  StatusBarTableUpdate();
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  {
    const TPaintingSuspended suspended(this);
    panel_->DatabasesGridReduce();
    TTablePages* pages = tablesPage_->Pages();
    pages->setVisible(table != nullptr);
    if (!db || !table) return;
    // 4.-7. The catalog pages.
    pages->Fill(*db, *table);
    pages->StatisticsPage()->Statistics(*db, *table);
    UpdateSqlDataHighlighterNames(table->Name);
    if (pages->currentWidget() == pages->DefinitionPage()) tsDefinitionShow();
    pages->FillBackups(*db, *table, panel_->BackupDirEdit()->text());
    PaintFkDiagram2(*db, *table);
    // 8. The data.
    const bool dataShown = hooks_.tableSelected ? hooks_.tableSelected(*db, *table) : true;
    pages->SetDataVisible(dataShown);
    // 13., 16. The assistant's context.
    assistant_->TableSelected(*db, *table);
    // 14. The history.
    historyTables_.Add(table->Name);
    UpdateBackButton();
    // 17.
    SetTitle(true);
  }
  // The new rows on screen now, not at the window's next frame.
  if (isVisible()) dataPage_->DataGridView()->viewport()->repaint();
}

bool TMain::ShowTable(const QString& TableName, const QString& highlight) {
  pcMain_->setCurrentWidget(tablesPage_);
  if (TableName.isEmpty()) return false;
  tablesPage_->SearchBox()->clear();
  const int row = tablesPage_->RowOfName(TableName);
  if (row < 0) return false;
  TStringGrid& grid = tablesPage_->Grid();
  if (!grid.RowVisible(row)) grid.SetRowHeight(row, grid.DefaultRowHeight());
  // The grid's row change runs the table selection; the current row's table is selected and
  // loaded already.
  if (grid.CurrentRow() != row) grid.SetCurrent(kNameCol, row);
  // The word to find is searched in the table's definition.
  if (!highlight.isEmpty()) {
    TsqlMemo2* editor = tablesPage_->Pages()->DefinitionEditor();
    editor->setSearchText(highlight, true);
    editor->GoTohighLightWord();
  }
  return true;
}

void TMain::ApplyDataFilter(const QString& filter) {
  if (!hooks_.applyDataFilter) return;
  if (hooks_.dataFilter && hooks_.dataFilter() == filter) return;
  hooks_.applyDataFilter(filter);
}

void TMain::SelectTable(const QString& TableName, const QString& doQuery, const QString& highlight) {
  if (!ShowTable(TableName, highlight)) return;
  const TDb* db = GetSelectedDb();
  ApplyDataFilter(db ? FilterOfQuery(doQuery, db->Engine()) : QString());
}

void TMain::SelectTableWithOutsideFilter(const QString& TableName, const QString& condition) {
  if (!ShowTable(TableName, QString())) return;
  if (condition.trimmed().isEmpty() || !hooks_.applyOutsideFilter) {
    ApplyDataFilter(QString());
    return;
  }
  hooks_.applyOutsideFilter(condition);
}

void TMain::UpdateSqlDataHighlighterNames(const QString& table) {
  TDb* db = GetSelectedDb();
  QStringList tables;
  QStringList columns;
  if (db && db->tables) {
    for (const auto& t : *db->tables) tables << t->Name;
    try {
      if (const TColumnList* list = table.isEmpty() ? nullptr : db->GetColumns(table))
        for (const auto& column : *list) columns << column->name;
    } catch (const ESqlError& e) {
      Log().AddError(e.Message());
    }
  }
  TSqlHighlighter::SetTableNames(tables);
  TSqlHighlighter::SetRoutineNames(columns);
}

void TMain::GoBack() {
  const QString previous = historyTables_.Back();
  UpdateBackButton();
  if (!previous.isEmpty()) SelectTable(previous);
}

void TMain::TablePageChanged() {
  TTablePages* pages = tablesPage_->Pages();
  pages->StatisticsPage()->SetCurrent(pages->currentWidget() == pages->StatisticsPage());
  if (pages->currentWidget() == pages->DefinitionPage()) {
    tsDefinitionShow();
    return;
  }
  TDb* db = GetSelectedDb();
  const TTable* table = GetSelectedTable();
  if (!db || !table || pages->currentWidget() != pages->TriggersPage() || db->functions) return;
  db->GetFunctions();  // triggers are listed with the routines
  pages->setTabText(pages->indexOf(pages->TriggersPage()), db->AssigneTriggerToGrid(table->Name, pages->TriggersGrid()));
}

void TMain::UpdateBackButton() { dataPage_->SetBackVisible(historyTables_.CanGoBack()); }

void TMain::StartKeyLoad(TDb& db, bool held) {
  const bool started = held ? keyLoad_->StartHeld(db, sql.Connection()) : keyLoad_->Start(db, sql.Connection());
  if (started) status_->ShowKeyProgress(0, 0);
  tablesPage_->TakeKeyMarks();  // none while the keys load
}

void TMain::CancelKeyLoad() {
  keyLoad_->Cancel();
  status_->HideKeyProgress();
}

void TMain::RefreshTables(bool ReloadWindow) {
  CancelKeyLoad();
  if (TDb* db = GetSelectedDb()) {
    db->tables.reset();
    db->DropColumnsAndIndexes();
    db->fks.reset();
    db->keysByTable = false;
    db->keysOfTables.clear();
    db->ClearForeignKeyFieldsCache();
    db->agents.reset();
    db->dashboards.reset();
    DropBackups(*db);
    // The table list again, for the selection; the keys follow it.
    if (db->active == 1 && OpenWithTables(*db) && !ReloadWindow) StartKeyLoad(*db);
  }
  TablesGridClick();
  if (ReloadWindow) DatabasesGridClick();
}

void TMain::edtSearchTableChange() {
  srchTableFound = 0;
  TDb* db = GetSelectedDb();
  if (!db) return;
  QLineEdit* box = tablesPage_->SearchBox();
  TTableFilter filter;
  filter.text = box->text();
  filter.tablesOn = tablesPage_->TablesOn();
  filter.viewsOn = tablesPage_->ViewsOn();
  filter.favouritesOnly = db->highlightingTables;
  srchTableFound = FilterTableRows(tablesPage_->Grid(), *db, filter);
  // Blanks around a pasted name should not hide everything.
  if (srchTableFound == 0 && filter.text != filter.text.trimmed()) {
    box->setText(filter.text.trimmed());  // filters again
    return;
  }
  StatusBarTableUpdate();
}

void TMain::TablesFavouritesHeaderClick() {
  TDb* db = GetSelectedDb();
  if (!db) return;
  db->highlightingTables = !db->highlightingTables;
  tablesPage_->GridView()->viewport()->update();
  edtSearchTableChange();
}

void TMain::TablesFavouriteClick(int row) {
  TDb* db = GetSelectedDb();
  TTable* table = TTablesPage::TableOfRow(db, row);
  if (!table) return;
  table->setHighlighting(db->id, !table->highlighting);  // stored at once
  tablesPage_->GridView()->viewport()->update();
  StatusBarTableUpdate();
}
