// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TSchemaCommands.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "ui/dialogs/TnewColumn.h"
#include "ui/dialogs/TnewFk.h"
#include "ui/dialogs/TnewIndex.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TMain.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

TSchemaCommands::TSchemaCommands(TMain& main) : QObject(&main), main_(main) {}

TSchemaCommands::~TSchemaCommands() = default;

void TSchemaCommands::Install() {
  using I = TSchemaItem;
  // Each menu item is paired with the member that carries it out; the loop below turns every pair
  // into a hook on the main window.
  const std::vector<std::pair<I, void (TSchemaCommands::*)()>> items = {
      {I::CreateTable, &TSchemaCommands::CreateTable},       {I::RenameObject, &TSchemaCommands::RenameTable},
      {I::DropObject, &TSchemaCommands::DropTable},          {I::AddColumn, &TSchemaCommands::AddColumn},
      {I::ColumnDrop, &TSchemaCommands::DropColumn},         {I::AddPrimaryKey, &TSchemaCommands::AddPrimaryKey},
      {I::DeletePrimaryKey, &TSchemaCommands::DeletePrimaryKey}, {I::ColumnDuplicates, &TSchemaCommands::FindDuplicates},
      {I::AddIndex, &TSchemaCommands::AddIndex},             {I::DropIndex, &TSchemaCommands::DropIndex},
      {I::DropConstraint, &TSchemaCommands::DropConstraint}, {I::AddConstraint, &TSchemaCommands::AddConstraint},
      {I::AddColumnWithConstraint, &TSchemaCommands::AddColumnWithConstraint}, {I::RenameRoutine, &TSchemaCommands::RenameRoutine},
      {I::DropRoutine, &TSchemaCommands::DropRoutine},       {I::ExecRoutine, &TSchemaCommands::ExecRoutine}};
  // command = command copies the structured binding, since a lambda before C++20 cannot capture a
  // structured binding directly.
  for (const auto& [item, command] : items) main_.SetSchemaCommandHook(item, [this, command = command] { (this->*command)(); });
  // Both key grids carry "Constraint - swap tables": the menu that opened last tells which.
  main_.SetSchemaCommandHook(I::SwapTables, [this] { SwapTables(swapIncoming_); });
  // aboutToShow fires before any item can be chosen, so the flag always names the grid whose menu
  // is open.
  connect(main_.SchemaPopup(TSchemaMenu::FkFrom), &QMenu::aboutToShow, this, [this] { swapIncoming_ = false; });
  connect(main_.SchemaPopup(TSchemaMenu::FkTo), &QMenu::aboutToShow, this, [this] { swapIncoming_ = true; });
  main_.TablesPage()->SetCreateTableHook([this] { CreateTable(); });
  main_.FunctionsPage()->SetDoubleClickHook([this] { ExecRoutine(); });
  TTablePages* pages = main_.TablesPage()->Pages();
  pages->SetNameClickHook([this] { RenameTable(); });
  pages->SetCommentClickHook([this] { EditComment(); });
  pages->SetColumnDoubleClickHook([this](const QString& column) { EditColumn(column); });
  pages->SetAddFkHook([this] { AddConstraint(); });
  connect(pages->TriggersGridView(), &TStringGridView::cellDoubleClicked, this, [this](int, int row) {
    // Row 0 is the header; only data rows open a trigger.
    if (row >= 1) OpenTrigger();
  });
}

void TSchemaCommands::SetAddNewByAiHook(const std::function<void()>& hook) { main_.TablesPage()->Pages()->SetAddFkByAiHook(hook); }

void TSchemaCommands::SetCreateTablesByAiHook(const std::function<void()>& hook) { main_.TablesPage()->SetCreateTablesByAiHook(hook); }

TnewColumn& TSchemaCommands::ColumnDialog() {
  // Each dialog is made on first use with the main window as its parent and owner. Later calls
  // reuse it, along with whatever state it was left in.
  if (!columnDialog_) columnDialog_ = new TnewColumn(&main_);
  return *columnDialog_;
}

TnewIndex& TSchemaCommands::IndexDialog() {
  if (!indexDialog_) indexDialog_ = new TnewIndex(&main_);
  return *indexDialog_;
}

TnewFk& TSchemaCommands::FkDialog() {
  if (!fkDialog_) fkDialog_ = new TnewFk(&main_);
  return *fkDialog_;
}

bool TSchemaCommands::Selected(TDb*& db, TTable*& table, bool tablesOnly) {
  db = main_.GetSelectedDb();
  table = main_.GetSelectedTable();
  // With tablesOnly, a selected view counts as no selection.
  return db && table && !(tablesOnly && table->isView());
}

bool TSchemaCommands::SelectedRow(const TStringGrid& grid, int col, TDb*& db, TTable*& table, QString& cell) {
  if (!Selected(db, table, false)) return false;
  const int row = grid.CurrentRow();
  // Row 0 is the header. A row hidden by filtering does not count, even when it is current.
  if (row < 1 || row >= grid.RowCount() || !grid.RowVisible(row)) return false;
  cell = grid.Cell(col, row);
  // An empty cell counts as nothing selected.
  return !cell.isEmpty();
}

bool TSchemaCommands::SelectedColumn(TDb*& db, TTable*& table, QString& column, bool tablesOnly) {
  if (!Selected(db, table, tablesOnly)) return false;
  const TColumn* selected = main_.GetSelectedColumn();
  if (!selected) return false;
  column = selected->name;
  return true;
}

void TSchemaCommands::Reload(bool window, const QString& select) {
  // `select` may be the name held by a table record that the reload frees: keep a copy.
  const QString name = select;  // NOLINT(performance-unnecessary-copy-initialization)
  main_.RefreshTables(window);
  TDb* db = main_.GetSelectedDb();
  // The table is reselected only if it still exists after the reload, which is not the case after
  // a drop.
  if (!name.isEmpty() && db && db->tables && db->GetTableByName(name)) main_.SelectTable(name);
}

void TSchemaCommands::ReloadIndexes() {
  // The caches are dropped first so that TablesGridClick loads the indexes and columns again.
  if (TDb* db = main_.GetSelectedDb()) db->DropColumnsAndIndexes();
  main_.TablesGridClick();
  TTablePages* pages = main_.TablesPage()->Pages();
  pages->setCurrentWidget(pages->IndexesPage());
}
