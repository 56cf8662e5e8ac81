// The main window's "Functions" page: loading the routine list into it, selecting a routine,
// and the page's status texts.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/selection/MainTitle.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TTablesPage.h"

#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

TFunction* TMain::GetSelectedFunction() { return functionsPage_->SelectedFunction(GetSelectedDb()); }

void TMain::ShowFunctionsPage(const TDb* db) {
  const bool shown = db && (db->isMsSql() || db->isMySql());
  // Leaving the page that hides goes to "Tables" (not to whichever page follows).
  if (!shown && pcMain_->currentWidget() == functionsPage_) pcMain_->setCurrentWidget(tablesPage_);
  pcMain_->setTabVisible(pcMain_->indexOf(functionsPage_), shown);
}

void TMain::MainPageChanged() {
  panel_->DatabasesGridReduce();
  if (pcMain_->currentWidget() == functionsPage_) {
    if (!functionsPage_->Loaded()) LoadFunctions();
    StatusBarFunctionsUpdate();
  } else if (pcMain_->currentWidget() == tablesPage_) {
    StatusBarTableUpdate();
  }
  SetTitle(true);
}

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
  functionsPage_->Load(*db);
  srchFncFound = functionsPage_->Found();
  FunctionsGridClick();
}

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
  SetTitle(true);
}

void TMain::StatusBarFunctionsUpdate() {
  const TDb* db = list_->GetDbByRow(list_->Grid().CurrentRow());
  if (!db || !db->functions || !functionsPage_->Loaded()) return;
  const int favorites = static_cast<int>(std::count_if(db->functions->begin(), db->functions->end(),
                                                       [](const auto& f) { return f->highlighting; }));
  const bool searching = !functionsPage_->SearchBox()->text().isEmpty();
  status_->SetPanel(0, FunctionsCountText(static_cast<int>(db->functions->size())));
  status_->SetPanel(1, SearchOrFavoritesText(searching, srchFncFound, favorites));
}
