// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's dependency search: the panel in place of the tables and routines lists,
// its commands, and the "Editor" page of the source files it finds.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/TTable.h"
#include "catalog/dependencies/DepDbSource.h"
#include "query/widgets/TTextSearchDialog.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDependencyEditor.h"
#include "ui/main/TDependencyPanel.h"
#include "ui/main/TFkDiagramPage.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QFileInfo>
#include <QTabWidget>
#include <QTreeWidget>

// The source hook makes a new TDepDbSource on each call, for whatever database is selected at that
// moment. The schema commands open the tree for the selected table or routine collapsed, and the
// FK diagram opens it fully expanded. The panel's signals lead to closing, node selection,
// find-again and the panel's dependency settings.
void TMain::InstallDependencies() {
  pnlTree_->SetSourceHook([this] { return std::make_unique<TDepDbSource>(GetSelectedDb(), pnlTree_->Loop()); });
  SetSchemaCommandHook(TSchemaItem::SearchDependencies, [this] {
    if (const TTable* table = GetSelectedTable()) OpenDependencies(TDepMode::Tables, table->Name, false);
  });
  SetSchemaCommandHook(TSchemaItem::RoutineDependencies, [this] {
    if (const TFunction* routine = GetSelectedFunction()) OpenDependencies(TDepMode::Functions, routine->Name, false);
  });
  tablesPage_->Pages()->FkDiagram()->SetDependencyTree([this] {
    if (const TTable* table = GetSelectedTable()) OpenDependencies(TDepMode::Tables, table->Name, true);
  });
  connect(pnlTree_, &TDependencyPanel::closeRequested, this, &TMain::CloseDependencies);
  connect(pnlTree_, &TDependencyPanel::nodeSelected, this, &TMain::DependencyNodeSelected);
  connect(pnlTree_, &TDependencyPanel::findAgainRequested, this, &TMain::FindAgainInRoutine);
  connect(pnlTree_, &TDependencyPanel::configureRequested, panel_, &TConnectionPanel::EditDependencies);
}

// Both list panels are hidden so that the dependency panel takes their place; CloseDependencies
// shows them again.
void TMain::OpenDependencies(TDepMode mode, const QString& object, bool expandAll) {
  tablesPage_->ListPanel()->hide();
  functionsPage_->ListPanel()->hide();
  pnlTree_->Open(mode, object, expandAll);
}

// If the editor's save prompt returns false, the panel stays open. Otherwise the routine search is
// cleared and the tree's own object is selected again: table or routine, with none for String
// mode. The lists return, and the editor tab gives way to the tables page.
void TMain::CloseDependencies() {
  if (!tsEditor_->AskToSave()) return;
  TurnOffFncSearch();
  const TDepTree& tree = pnlTree_->Tree();
  switch (tree.Mode()) {
    case TDepMode::Tables: SelectTable(tree.Object()); break;
    case TDepMode::Functions: SelectFunction(tree.Object()); break;
    case TDepMode::String: break;
  }
  pnlTree_->hide();
  tablesPage_->ListPanel()->show();
  functionsPage_->ListPanel()->show();
  if (pcMain_->currentWidget() == tsEditor_) pcMain_->setCurrentWidget(tablesPage_);
}

// Empty when the panel is hidden or no node is selected; otherwise the node's path in the tree.
QString TMain::GetSelectedDepFile() {
  if (pnlTree_->isHidden()) return {};
  const TDepNode* node = pnlTree_->SelectedNode();
  return node ? pnlTree_->Tree().PathOf(*node) : QString();
}

// The node is resolved with a predicate that checks whether a path is an existing file. For a
// view, the Definition page is made current before the selection; for a table, the selection comes
// first and the Foreign keys page after it. A file switches to the editor only when it opens.
void TMain::DependencyNodeSelected() {
  const TDepNode* node = pnlTree_->SelectedNode();
  if (!node) return;
  const TDepTarget target =
      pnlTree_->Tree().TargetOf(*node, [](const QString& path) { return QFileInfo(path).isFile(); });
  switch (target.kind) {
    case TDepTarget::TKind::None: return;
    case TDepTarget::TKind::Routine: SelectFunction(target.name, target.head); return;
    case TDepTarget::TKind::View:
      pcMain_->setCurrentWidget(tablesPage_);
      tablesPage_->Pages()->setCurrentWidget(tablesPage_->Pages()->DefinitionPage());
      SelectTable(target.name, {}, target.head);
      return;
    case TDepTarget::TKind::Table:
      pcMain_->setCurrentWidget(tablesPage_);
      SelectTable(target.name);
      tablesPage_->Pages()->setCurrentWidget(tablesPage_->Pages()->ForeignKeysPage());
      return;
    case TDepTarget::TKind::File:
      if (tsEditor_->OpenFile(target.name, target.head)) pcMain_->setCurrentWidget(tsEditor_);
      return;
  }
}

void TMain::TurnOffFncSearch() {
  TsqlMemo2* editor = functionsPage_->Editor();
  editor->setSearchText(QString(), true);
  editor->searchPanel()->hide();
}

// Repeats the routine editor's search only when the routines page is current, a routine is
// selected and a search text is set.
void TMain::FindAgainInRoutine(bool backwards) {
  if (pcMain_->currentWidget() != functionsPage_ || !GetSelectedFunction()) return;
  TsqlMemo2* editor = functionsPage_->Editor();
  if (!editor->searchPanel()->GetSearchText().isEmpty()) editor->DoSearchReplaceText(false, backwards);
}
