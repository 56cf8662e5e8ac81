// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's search commands: tables by column (optionally as a query of the rows that
// hold a value), routines by the text of their definitions, source files by a word (the
// dependency panel) and tables by their indexes. Results filter the tables or routines list
// with a list of quoted names.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/TTable.h"
#include "catalog/selection/ColumnValueQuery.h"
#include "catalog/selection/GridRowFilter.h"
#include "catalog/selection/ObjectSearch.h"
#include "catalog/selection/QuotedNameList.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "query/widgets/TTextSearchDialog.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/WidgetNames.h"
#include "ui/dialogs/TSearch.h"
#include "ui/dialogs/TsearchByIdx.h"
#include "ui/main/StoppableLoopRun.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDependencyPanel.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TMainStatusBar.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Column index of the object name in both the tables grid and the routines grid;
// SelectFirstShownRow receives it after each filter.
constexpr int kNameCol = 1;

// Builds the message shown when a search finds nothing, e.g. NotFound("column", "ID") gives:
// Search column "ID" not found.
QString NotFound(const QString& what, const QString& text) {
  return QStringLiteral("Search ") + what + QStringLiteral(" \"") + text + QStringLiteral("\" not found.");
}

// Collects the Name of each object in vector order; an empty vector gives an empty list.
template <typename T>
QStringList NamesOf(const std::vector<T*>& objects) {
  QStringList names;
  for (const T* object : objects) names << object->Name;
  return names;
}
} // namespace

// Builds the Search submenu, the two search dialogs and the status bar's Stop button. The dialogs
// are created once here and reused by every later execModal, so they keep their last input between
// runs.
void TMain::InstallSearch(QMenu* menu) {
  menuSearch_ = menu->addMenu(QStringLiteral("Search"));
  menuSearch_->setObjectName(QStringLiteral("SearchMenu"));
  actSearch_ = menuSearch_->addAction(QStringLiteral("Find a value anywhere in a database"), this, &TMain::actSearchExecute);
  actSearch_->setObjectName(QStringLiteral("actSearch"));
  // Window context: the key works anywhere in the main window, not only in the focused widget.
  actSearch_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  actSearch_->setShortcutContext(Qt::WindowShortcut);
  addAction(actSearch_);  // the key works while the menu is closed
  actFindIndex_ = menuSearch_->addAction(QStringLiteral("Find table with index"), this, &TMain::Findtablewithindex1Click);
  actFindIndex_->setObjectName(QStringLiteral("actFindTableWithIndex"));
  // Only while an active database is selected (the database selection shows them).
  for (QAction* action : {menuSearch_->menuAction(), actSearch_, actFindIndex_}) action->setVisible(false);

  search_ = new TSearch(this);
  // The search dialog's configure request opens the connection panel's dependency settings.
  connect(search_, &TSearch::configureRequested, panel_, &TConnectionPanel::EditDependencies);
  searchByIdx_ = new TsearchByIdx(this);
  // Hidden until needed; it is the stop widget that every RunSearch passes to RunStoppableLoop.
  btnStopSearch_ = Named(new QPushButton(QStringLiteral("Stop"), status_), QStringLiteral("btnStopSearch"), QStringLiteral("Stop the search"));
  status_->addPermanentWidget(btnStopSearch_);
  btnStopSearch_->hide();
  // Only asks the loop to stop; a cancellation that ends as ESqlCancelled makes RunSearch return
  // no result, with no message.
  connect(btnStopSearch_, &QPushButton::clicked, this, [this] { searchLoop_.AskStop(); });
}

// Returns the selected database only when it is active (active == 1), the page area is shown and
// the connection succeeds; otherwise nullptr, and a connection error goes to DlgChyba. The menu
// commands call it before opening a dialog, and each Search function calls it again, so the state
// is checked again after the dialog closes.
TDb* TMain::SearchableDb() {
  TDb* db = GetSelectedDb();
  if (!db || db->active != 1 || !PageAreaShown()) return nullptr;
  try {
    db->dbConnect();
  } catch (const ESqlError& e) {
    DlgChyba(e.Message());
    return nullptr;
  }
  return db;
}

void TMain::actSearchExecute() {
  if (!SearchableDb()) return;
  // The dialog opens on the routines choice when the routines page is current, otherwise on
  // tables.
  search_->Activate(pcMain_->currentWidget() == functionsPage_ ? TSearch::Functions : TSearch::Tables);
  if (Platform().dialogs().execModal(search_) != QDialog::Accepted) return;
  switch (search_->Choice()) {
    case TSearch::Tables:
      // An empty operator means only tables having the column; any operator turns it into a query
      // of the rows whose column value matches.
      if (search_->isLike->currentText().isEmpty())
        SearchTablesWithColum(false, search_->edtColumn->text());
      else
        SearchTablesWithColumAndValue(false, search_->edtColumn->text(), search_->edtValue->text(),
                                      search_->isLike->currentText());
      return;
    case TSearch::Functions: SearchRoutines(search_->searchValue->text(), search_->cbSearchWholeWords->isChecked()); return;
    // The file search goes to the dependency panel in String mode.
    case TSearch::Files: OpenDependencies(TDepMode::String, search_->searchInFiles->text(), false); return;
  }
}

void TMain::Findtablewithindex1Click() {
  if (!SearchableDb()) return;
  searchByIdx_->Activate();
  if (Platform().dialogs().execModal(searchByIdx_) != QDialog::Accepted) return;
  // ByColumn selects whether the text is matched against index columns or another index property.
  SearchTablesWithIndex(searchByIdx_->edtSearch->text(), searchByIdx_->ByColumn());
}

namespace {
// Runs a search in the stoppable loop; none when it was stopped or failed (the failure is
// shown).
template <typename R>
std::optional<R> RunSearch(TObjectLoop& loop, QWidget* stop, const std::function<std::optional<R>(TObjectLoop&)>& search) {
  // Stays empty when the search itself returns no value, so the caller cannot tell that case from
  // a stop.
  std::optional<R> found;
  try {
    RunStoppableLoop(loop, stop, [&] { found = search(loop); });
  } catch (const ESqlCancelled&) {
    return std::nullopt;
  } catch (const ESqlError& e) {
    DlgChyba(e.Message());
    return std::nullopt;
  }
  return found;
}
} // namespace

// Returns true only when at least one table was found and shown. The column name is upper-cased
// for both the message and the definition search; e.g. "id" not found gives: Search column "ID"
// not found.
bool TMain::SearchTablesWithColum(bool TablesOnly, const QString& column) {
  TDb* db = SearchableDb();
  if (!db) return false;
  const auto found = RunSearch<std::vector<TColumnMatch>>(
      searchLoop_, btnStopSearch_, [&](TObjectLoop& loop) { return TablesWithColumn(*db, loop, column, TablesOnly); });
  if (!found) return false;
  const QString upper = column.toUpper();
  if (found->empty()) {
    DlgSprava(NotFound(QStringLiteral("column"), upper));
    return false;
  }
  QStringList names;
  for (const TColumnMatch& match : *found) names << match.table->Name;
  // Order matters: the list filter switches to the tables page first, then the definition page is
  // made current and its editor searches the column as a whole word.
  TablesMultiSearch(QuotedNameListText(*db, names));
  TTablePages* pages = tablesPage_->Pages();
  pages->setCurrentWidget(pages->DefinitionPage());
  TurnOnFncSearch(pages->DefinitionEditor(), upper, true);
  // Focus goes back to the table grid so the keys move through the matching tables.
  tablesPage_->GridView()->setFocus(Qt::OtherFocusReason);
  return true;
}

// Unlike the column-only search, an empty match list still goes into ColumnValueQuery and no
// not-found message is shown; the query opens in a new query tab.
void TMain::SearchTablesWithColumAndValue(bool TablesOnly, const QString& column, const QString& value, const QString& op) {
  TDb* db = SearchableDb();
  if (!db) return;
  const auto found = RunSearch<std::vector<TColumnMatch>>(
      searchLoop_, btnStopSearch_, [&](TObjectLoop& loop) { return TablesWithColumn(*db, loop, column, TablesOnly); });
  if (!found) return;
  queryTabs_->CreateAndUseQuery(ColumnValueQuery(*db, *found, value, op));
}

bool TMain::SearchRoutines(const QString& text, bool wholeWords) {
  TDb* db = SearchableDb();
  if (!db) return false;
  // The routines list is loaded first when the page has not loaded it, so the filter has rows to
  // show.
  if (!functionsPage_->Loaded()) LoadFunctions();
  const auto found = RunSearch<std::vector<TFunction*>>(
      searchLoop_, btnStopSearch_, [&](TObjectLoop& loop) { return RoutinesWithText(*db, loop, text, wholeWords); });
  if (!found) return false;
  if (found->empty()) {
    DlgSprava(NotFound(QStringLiteral("string"), text));
    return false;
  }
  // The routine editor's search is set before the list is filtered, so the first shown routine
  // opens with the text found in it.
  TurnOnFncSearch(functionsPage_->Editor(), text, wholeWords);
  functionMultiSearch(QuotedNameListText(*db, NamesOf(*found)));
  return true;
}

bool TMain::SearchTablesWithIndex(const QString& text, bool byColumn) {
  TDb* db = SearchableDb();
  if (!db) return false;
  const auto found = RunSearch<std::vector<TTable*>>(
      searchLoop_, btnStopSearch_, [&](TObjectLoop& loop) { return TablesWithIndex(*db, loop, text, byColumn); });
  if (!found) return false;
  if (found->empty()) {
    DlgSprava(NotFound(QStringLiteral("string"), text));
    return false;
  }
  // The found text also goes into the index filter box, which is shown, on the indexes page.
  TablesMultiSearch(QuotedNameListText(*db, NamesOf(*found)));
  TTablePages* pages = tablesPage_->Pages();
  pages->setCurrentWidget(pages->IndexesPage());
  pages->IndexFilterBox()->show();
  pages->IndexFilterBox()->setText(text);
  return true;
}

// Clears the favourites-only state and both type toggles before filling the search box, so the
// filter run below sees only the name list.
void TMain::TablesMultiSearch(const QString& list) {
  TDb* db = GetSelectedDb();
  if (!db) return;
  if (!pnlTree_->isHidden()) CloseDependencies();
  db->highlightingTables = false;
  // Both toggles are unchecked, so they do not narrow the quoted list.
  tablesPage_->TablesToggle()->setChecked(false);
  tablesPage_->ViewsToggle()->setChecked(false);
  tablesPage_->GridView()->viewport()->update();
  pcMain_->setCurrentWidget(tablesPage_);
  tablesPage_->SearchBox()->setText(list);
  edtSearchTableChange();  // also when the box held that text already
  SelectFirstShownRow(tablesPage_->Grid(), kNameCol);
}

// Like TablesMultiSearch, the dependency panel is closed first; only the box text is set here and
// no filter function is called directly.
void TMain::functionMultiSearch(const QString& list) {
  if (!pnlTree_->isHidden()) CloseDependencies();
  pcMain_->setCurrentWidget(functionsPage_);
  functionsPage_->SearchBox()->setText(list);
  SelectFirstShownRow(functionsPage_->Grid(), kNameCol);
}

// The whole-word state goes to both the search panel and the editor's search text, and then the
// panel is shown.
void TMain::TurnOnFncSearch(TsqlMemo2* editor, const QString& text, bool wholeWord) {
  editor->searchPanel()->SetSearchWholeWords(wholeWord);
  editor->setSearchText(text, wholeWord);
  editor->searchPanel()->show();
}
