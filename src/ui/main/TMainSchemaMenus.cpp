// SPDX-License-Identifier: GPL-3.0-or-later
// The popup menus of the schema grids: which items show for the selection, and the commands
// the browser carries out itself (scripts, copies, another window).
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/dialect/ColumnDdl.h"
#include "catalog/selection/ListCopies.h"
#include "data/RelationFilters.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {
// In the key grids, column 1 holds the other table's name and column 5 the constraint's name.
constexpr int kFkTableCol = 1;
constexpr int kFkConstraintCol = 5;
} // namespace

void TMain::InstallSchemaMenus() {
  TTablePages* pages = tablesPage_->Pages();
  const std::vector<std::pair<TSchemaMenu, std::pair<QString, TStringGridView*>>> menus = {
      {TSchemaMenu::Tables, {QStringLiteral("pmTables"), tablesPage_->GridView()}},
      {TSchemaMenu::Columns, {QStringLiteral("pmColumns"), pages->ColumnsGridView()}},
      {TSchemaMenu::Indexes, {QStringLiteral("pmIndexes"), pages->IndexesGridView()}},
      {TSchemaMenu::FkFrom, {QStringLiteral("FkFromGridPopup"), pages->FkFromGridView()}},
      {TSchemaMenu::FkTo, {QStringLiteral("FkToGridPopup"), pages->FkToGridView()}},
      {TSchemaMenu::Functions, {QStringLiteral("pmFunctions"), functionsPage_->GridView()}}};
  for (const auto& [menu, target] : menus) {
    auto* popup = new TSchemaPopup(menu, target.first, this);
    popups_[menu] = popup;
    // Structured bindings can't be captured by a lambda before C++20, so the kind is copied first.
    const TSchemaMenu kind = menu;
    popup->AttachTo(target.second, [this, kind] { return PrepareSchemaPopup(kind); });
    connect(popup, &TSchemaPopup::chosen, this, &TMain::RunSchemaItem);
  }
  // A double click on a key goes to the table in its "Table" column.
  for (TStringGridView* keys : {pages->FkFromGridView(), pages->FkToGridView()}) {
    connect(keys, &TStringGridView::cellDoubleClicked, this, [this, keys](int, int row) {
      // Double clicks on the header row are ignored.
      if (row >= 1) SelectTable(keys->Grid()->Cell(kFkTableCol, row));
    });
  }
  connect(tablesPage_, &TTablesPage::copyListRequested, this, &TMain::CopyTableList);
  connect(functionsPage_, &TFunctionsPage::copyListRequested, this, &TMain::CopyFunctionList);
  connect(tablesPage_->GridView(), &TStringGridView::keyPressed, this, [this](QKeyEvent* event) {
    if (event->isAccepted() || event->key() != Qt::Key_I || event->modifiers() != Qt::ControlModifier) return;
    event->accept();
    CopyRecreateIndexes();
  });
}

// at() throws for a menu kind that InstallSchemaMenus did not create.
TSchemaPopup* TMain::SchemaPopup(TSchemaMenu menu) const { return popups_.at(menu); }

// An empty function removes the item's hook, so the item no longer counts as having a command.
void TMain::SetSchemaCommandHook(TSchemaItem item, std::function<void()> command) {
  if (command) {
    schemaHooks_[item] = std::move(command);
  } else {
    schemaHooks_.erase(item);
  }
}

QString TMain::SelectedColumnName() const {
  const TStringGrid& grid = tablesPage_->Pages()->ColumnsGrid();
  const int row = grid.CurrentRow();
  // Empty for no current row, the header row or a row hidden by a search.
  return row >= 1 && grid.RowVisible(row) ? grid.Cell(1, row) : QString();
}

TColumn* TMain::GetSelectedColumn() {
  TDb* db = GetSelectedDb();
  const TTable* table = GetSelectedTable();
  const QString column = SelectedColumnName();
  // Null unless a database, a table and a visible column are all selected.
  return db && table && !column.isEmpty() ? db->GetColumnByName(table->Name, column) : nullptr;
}

// Fills the menu context for the current selection. Without a database and a routine (Functions
// menu) or a table (other menus), it returns false. The word given to Prepare is the routine's
// lower-cased object name, the table's object name, or for Columns the selected column name.
bool TMain::PrepareSchemaPopup(TSchemaMenu menu) {
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  TSchemaMenuContext context;
  QString word;
  const TFk* virtualKey = nullptr;
  if (menu == TSchemaMenu::Functions) {
    const TFunction* fnc = GetSelectedFunction();
    if (!db || !fnc) return false;
    context.msSql = db->isMsSql();
    word = fnc->getObjectName().toLower();
  } else {
    if (!db || !table) return false;
    context.msSql = db->isMsSql();
    context.view = table->isView();
    context.fkAllowed = db->IsFKCreationAllowedFor(*table);
    word = table->getObjectName();
    if (menu == TSchemaMenu::Tables) {
      try {
        // If reading the export rules fails, the error is logged and the menu is still prepared.
        FillExportRules(*db, table->Name, context);
      } catch (const ESqlError& e) {
        Log().AddError(e.Message());
      }
    }
    if (menu == TSchemaMenu::Columns) {
      word = SelectedColumnName();
      context.columnSelected = !word.isEmpty();
    }
    if (menu == TSchemaMenu::FkFrom) {
      const TStringGrid& keys = tablesPage_->Pages()->FkFromGrid();
      const TFk* fk = keys.CurrentRow() >= 1 ? db->GetFkByName(keys.Cell(kFkConstraintCol, keys.CurrentRow())) : nullptr;
      // Only a key marked fake counts as virtual, and only then is its no-match caption set.
      context.virtualKey = fk && fk->fake;
      if (context.virtualKey) virtualKey = fk;
    }
  }
  // An item counts as available when a hook is registered for it.
  const bool any = SchemaPopup(menu)->Prepare(context, word, [this](TSchemaItem item) { return schemaHooks_.count(item) > 0; });
  // The no-match item names its key (a "&" in a name stays a character).
  if (virtualKey != nullptr)
    if (QAction* noMatch = SchemaPopup(menu)->Action(TSchemaItem::SelectNoMatch))
      noMatch->setText(NoMatchCaption(*virtualKey).replace(QLatin1String("&"), QLatin1String("&&")));
  return any;
}

void TMain::CopyTableList() {
  TDb* db = GetSelectedDb();
  if (!db || !db->tables) return;
  try {
    Platform().clipboard().setText(TableListCopyText(*db));
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return;
  }
  // The confirmation shows only after the text reached the clipboard.
  DlgSprava(QStringLiteral("Tables has been Copied to Clipboard."));
}

void TMain::CopyFunctionList() {
  TDb* db = GetSelectedDb();
  // Needs the routine list to be loaded, not only cached.
  if (!db || !db->functions || !functionsPage_->Loaded()) return;
  Platform().clipboard().setText(RoutineListCopyText(*db->functions));
  DlgSprava(QStringLiteral("Functions has been Copied to Clipboard."));
}

void TMain::CopyRecreateIndexes() {
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  if (!db || !table) return;
  const QString script = db->GetScriptRecreateIndexes(*table);
  // An empty script leaves the clipboard as it was.
  if (!script.isEmpty()) Platform().clipboard().setText(script);
}

void TMain::RunSchemaItem(TSchemaItem item) {
  // A registered hook wins unless the item is built in. Otherwise the switch below runs, and it
  // needs a selected database and table. SQL errors are logged, and items without a case do
  // nothing.
  if (const auto hook = schemaHooks_.find(item); hook != schemaHooks_.end() && !SchemaItemBuiltIn(item)) {
    hook->second();
    return;
  }
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  if (!db || !table) return;
  try {
    switch (item) {
      case TSchemaItem::CreateScriptShow:
        ShowCreateScript();
        break;
      case TSchemaItem::CreateScriptCopy:
        Platform().clipboard().setText(db->GetScriptCreateTable(*table, false));
        break;
      case TSchemaItem::RecreateIndexesShow:
        queryTabs_->CreateAndUseQuery(db->GetScriptRecreateIndexes(*table));
        break;
      case TSchemaItem::RecreateIndexesCopy:
        CopyRecreateIndexes();
        break;
      case TSchemaItem::OpenInNewWindow:
        // One argument, as it is: the other instance reads it whole, blanks and quotes included.
        Platform().process().startDetached(QCoreApplication::applicationFilePath(), {NewWindowArgument(*db, table->Name)});
        break;
      case TSchemaItem::ColumnCreateScript:
        // The column items use SelectedColumnName, which is empty when no visible column row is
        // current.
        queryTabs_->CreateAndUseQuery(GetScriptCreateColumn(*db, table->Name, SelectedColumnName()));
        break;
      case TSchemaItem::ColumnGroupBy:
        queryTabs_->CreateAndUseQuery(db->GetScriptColumnGroupBy(table->Name, SelectedColumnName()));
        break;
      case TSchemaItem::CopyColumns:
        if (const TColumnList* columns = db->GetColumns(table->Name)) Platform().clipboard().setText(CopyColumnsText(*db, *columns));
        break;
      default:
        break;
    }
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
  }
}
