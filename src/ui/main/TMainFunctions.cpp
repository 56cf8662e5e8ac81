// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Functions" page: loading the routine list into it, selecting a routine,
// and the page's status texts.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/ClearFncName.h"
#include "catalog/selection/MainTitle.h"
#include "catalog/selection/PastedCalls.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "query/DefinitionSave.h"
#include "query/widgets/TSqlHighlighter.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDashboardPage.h"
#include "ui/main/TDependencyEditor.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TStatisticsPage.h"
#include "ui/main/TMainAssistant.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

// The selected database, null when there is none, goes to the page, which resolves its current row
// against it.
TFunction* TMain::GetSelectedFunction() { return functionsPage_->SelectedFunction(GetSelectedDb()); }

// The Functions tab shows only for MS SQL, MySQL and PostgreSQL. With no database selected it
// hides.
void TMain::ShowFunctionsPage(const TDb* db) {
  const bool shown = db && (db->isMsSql() || db->isMySql() || db->isPostgres());
  // Leaving the page that hides goes to "Tables" (not to whichever page follows).
  if (!shown && pcMain_->currentWidget() == functionsPage_) pcMain_->setCurrentWidget(tablesPage_);
  // The current page is moved before the tab hides, so the hidden page is never left current.
  pcMain_->setTabVisible(pcMain_->indexOf(functionsPage_), shown);
}

void TMain::MainPageChanged() {
  // A hidden tab that is current is still drawn by the tab bar (a scrap of its caption above
  // the tabs): the "Editor" tab shows while its page is current.
  pcMain_->setTabVisible(pcMain_->indexOf(tsEditor_), pcMain_->currentWidget() == tsEditor_);
  // Runs on each change of the main page. It reduces the databases grid, refreshes the status bar
  // for the page now shown, and then the title.
  panel_->DatabasesGridReduce();
  if (pcMain_->currentWidget() == functionsPage_) {
    // The routine list loads lazily, the first time the Functions page shows.
    if (!functionsPage_->Loaded()) LoadFunctions();
    StatusBarFunctionsUpdate();
  } else if (pcMain_->currentWidget() == tablesPage_) {
    StatusBarTableUpdate();
  } else if (pcMain_->currentWidget() == dashboardPage_) {
    dashboardPage_->DashboardGridClick();
  }
  TTablePages* tablePages = tablesPage_->Pages();
  // The statistics page counts as current only when the main Tables page and its statistics
  // sub-page are both current.
  tablePages->StatisticsPage()->SetCurrent(pcMain_->currentWidget() == tablesPage_ &&
                                           tablePages->currentWidget() == tablePages->StatisticsPage());
  SetTitle(true);
}

// The Dashboards tab shows only when the database has a non-empty dashboard list. Hiding it while
// it is current moves to Tables. The page loads the database either way.
void TMain::DashboardLoadData(TDb& db) {
  const TDashboardList* list = db.GetDashboards();
  const bool shown = list != nullptr && !list->empty();
  if (!shown && pcMain_->currentWidget() == dashboardPage_) pcMain_->setCurrentWidget(tablesPage_);
  pcMain_->setTabVisible(pcMain_->indexOf(dashboardPage_), shown);
  dashboardPage_->DashboardLoadData(db);
}

void TMain::RefreshFunctions(bool ReloadWindow) {
  // Resetting db->functions drops the cached routine list. ReloadWindow reruns the whole database
  // selection; otherwise only the Functions page reloads.
  if (TDb* db = GetSelectedDb()) db->functions.reset();
  if (ReloadWindow) {
    DatabasesGridClick();
  } else {
    LoadFunctions();
  }
}

// Without a prepared database, or when connecting throws, the page shows no list, and a connect
// error is logged. Otherwise the page loads, its routine names go to the SQL highlighter, and the
// current routine is shown.
void TMain::LoadFunctions() {
  TDb* db = GetSelectedDb();
  if (!db || !db->Prepared()) {
    functionsPage_->ShowNoList();
    return;
  }
  try {
    db->dbConnect();
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    functionsPage_->ShowNoList();
    return;
  }
  TSqlHighlighter::SetRoutineNames(functionsPage_->Load(*db));
  // StatusBarFunctionsUpdate reads this search hit count.
  srchFncFound = functionsPage_->Found();
  FunctionsGridClick();
}

// Shows the current routine's definition and tells the assistant about it. If fetching the
// definition throws, the error is logged and the page shows no routine. The assistant is then not
// told.
void TMain::FunctionsGridClick() {
  StatusBarFunctionsUpdate();
  TDb* db = GetSelectedDb();
  TFunction* fnc = GetSelectedFunction();
  QString definition;
  if (db && fnc) {
    try {
      definition = fnc->getDefinition(*db);
    } catch (const ESqlError& e) {
      Log().AddError(e.Message());
      fnc = nullptr;
    }
  }
  functionsPage_->ShowDefinition(fnc, definition);
  if (fnc) assistant_->RoutineSelected(fnc->Name, definition);
  SetTitle(true);
}

void TMain::StatusBarFunctionsUpdate() {
  // The database comes from the connection grid's current row, not from GetSelectedDb.
  const TDb* db = list_->GetDbByRow(list_->Grid().CurrentRow());
  // Nothing is written until the routine list is loaded.
  if (!db || !db->functions || !functionsPage_->Loaded()) return;
  // For example, 12 routines, 3 with highlighting set, and an empty search box write the count
  // text for 12 to panel 0 and the favorites text for 3 to panel 1.
  const int favorites = static_cast<int>(std::count_if(db->functions->begin(), db->functions->end(),
                                                       [](const auto& f) { return f->highlighting; }));
  const bool searching = !functionsPage_->SearchBox()->text().isEmpty();
  status_->SetPanel(0, FunctionsCountText(static_cast<int>(db->functions->size())));
  status_->SetPanel(1, SearchOrFavoritesText(searching, srchFncFound, favorites));
}

bool TMain::SaveFunctionClick() {
  TDb* db = GetSelectedDb();
  TFunction* fnc = GetSelectedFunction();
  if (!db || !fnc) return false;
  // Returns whether the editor's text was saved as the routine's definition.
  const bool saved = SaveRoutineDefinition(*db, *fnc, functionsPage_->Editor()->text());
  // Saved: the text as it runs now; not saved: the old definition, back in the editor.
  functionsPage_->ShowDefinition(fnc, fnc->Definition);
  return saved;
}

// Turns the clipboard text into calls of the selected routine and opens them as a query tab. An
// empty clipboard, a SQL error (which is logged) or an empty result returns false without opening
// a tab.
bool TMain::PasteFunctionCalls() {
  TDb* db = GetSelectedDb();
  TFunction* fnc = GetSelectedFunction();
  const QString text = Platform().clipboard().text();
  if (!db || !fnc || text.isEmpty()) return false;
  QString calls;
  try {
    calls = PastedValueCalls(*db, *fnc, text);
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return false;
  }
  if (calls.isEmpty()) return false;
  queryTabs_->CreateAndUseQuery(calls);
  return true;
}

// Finds the routine's row by its cleaned name, shows the row if the search hid it, and selects it.
// Then it moves the editor to the highlight word. Returns false when no row matches.
bool TMain::SelectFunction(const QString& FunctionName, const QString& highlight) {
  const QString name = GetClearFncName(FunctionName);
  const QString word = GetClearFncName(highlight);
  const bool wasLoaded = functionsPage_->Loaded();
  pcMain_->setCurrentWidget(functionsPage_);  // showing the page loads the list
  TDb* db = GetSelectedDb();
  // Extra work on the first load only: the triggers tab gets its text and grid once the routine
  // list exists.
  if (!wasLoaded) {
    if (!functionsPage_->Loaded()) LoadFunctions();
    // The triggers come with the routine list.
    if (const TTable* table = GetSelectedTable(); db && table && db->functions) {
      TTablePages* pages = tablesPage_->Pages();
      pages->setTabText(pages->indexOf(pages->TriggersPage()), db->AssigneTriggerToGrid(table->Name, pages->TriggersGrid()));
    }
  }
  TStringGrid& grid = functionsPage_->Grid();
  // Row 0 is the header, so grid row r stands for functions[r - 1].
  for (int r = 1; r < grid.RowCount(); ++r) {
    // A row shows the routine's list name (a PostgreSQL routine with its arguments): the
    // plain name finds it too.
    const bool listed = db && db->functions && r <= static_cast<int>(db->functions->size());
    // For example, row 3 matches when its column 1 equals the name, or when functions[2] has that
    // Name.
    if (grid.Cell(1, r) != name && !(listed && db->functions->at(static_cast<size_t>(r - 1))->Name == name)) continue;
    // Restoring the default height makes a row hidden by the search visible again.
    if (!grid.RowVisible(r)) grid.SetRowHeight(r, grid.DefaultRowHeight());
    if (grid.CurrentRow() != r) {
      grid.SetCurrent(1, r);  // runs the routine selection
    } else {
      // Selecting the row that is already current triggers nothing, so the selection step is run
      // directly.
      FunctionsGridClick();
    }
    if (!word.isEmpty()) {
      // The word is searched in the definition editor, and the cursor goes to the highlighted hit.
      functionsPage_->Editor()->setSearchText(word, true);
      functionsPage_->Editor()->GoTohighLightWord();
    }
    return true;
  }
  return false;
}
