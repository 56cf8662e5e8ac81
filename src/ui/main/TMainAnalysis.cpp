// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's analysis commands: the statement sampler's page, the filters and
// queries that follow a foreign key, "Variability of columns", "Check for Changes - New
// Records", and the exports of a connection string and of a table's virtual keys.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TIndex.h"
#include "catalog/TTable.h"
#include "catalog/connlist/TConnectionList.h"
#include "data/DetailRelation.h"
#include "data/RelationFilters.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"
#include "query/ProcessSampling.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TQueriesAnalyzePage.h"
#include "ui/main/TQueryTabs.h"
#include "ui/main/TSchemaPopup.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QComboBox>
#include <QTabWidget>
#include <algorithm>

namespace {
// Column of the constraint name in both foreign key grids, FkFrom and FkTo; ShowJoinInData,
// SelectNoMatch and their callers look the key up by this name with GetFkByName.
constexpr int kFkConstraintCol = 5;
// Column of the index name in the indexes grid; ColumnVariability looks the index up by this name
// together with the selected table's name.
constexpr int kIndexNameCol = 1;

// The text in `col` of the grid's current, shown data row; empty when there is none.
QString CurrentCell(const TStringGrid& grid, int col) {
  // Row 0 counts as the header, so only rows from 1 to RowCount()-1 that are also visible give
  // text; a current row of 0, one past the end, or a hidden row yields an empty string, which
  // callers treat as "no selection" and return early.
  const int row = grid.CurrentRow();
  return row >= 1 && row < grid.RowCount() && grid.RowVisible(row) ? grid.Cell(col, row) : QString();
}
} // namespace

// Binds the analysis commands to the schema menu items, the analyze page, the data page's join
// query button and the connection panel; each hook captures `this` and calls back into TMain.
void TMain::InstallAnalysisCommands() {
  using I = TSchemaItem;
  analyzePage_->SetSelectRowHook([this](int row) { SelectConnectionRow(row); });
  analyzePage_->SetReducePanelHook([this] { panel_->DatabasesGridReduce(); });
  // Both key grids carry "Show join in Data": the menu that opened last tells which.
  SetSchemaCommandHook(I::ShowJoin, [this] { ShowJoinInData(keysMenuIncoming_); });
  connect(SchemaPopup(TSchemaMenu::FkFrom), &QMenu::aboutToShow, this, [this] { keysMenuIncoming_ = false; });
  connect(SchemaPopup(TSchemaMenu::FkTo), &QMenu::aboutToShow, this, [this] { keysMenuIncoming_ = true; });
  SetSchemaCommandHook(I::SelectNoMatch, [this] { SelectNoMatch(); });
  SetSchemaCommandHook(I::ColumnVariability, [this] { ColumnVariability(); });
  SetSchemaCommandHook(I::ExportFakeConstraints, [this] { ExportFakeConstraints(); });
  dataPage_->SetJoinQueryHook([this] { JoinQueryClick(); });
  panel_->SetCommand(TConnectionPanel::TCommand::ExportConnectionString, [this] { ExportConnectionString(); });
}

// The analyze tab is visible only for a database whose engine the sampler supports. Before it is
// hidden, a running sampler is stopped and, if the tab is current, the tables page takes its
// place, so a hidden page is neither left running nor left in view.
void TMain::ShowAnalyzePage(const TDb* db) {
  const bool shown = db && EngineSampled(db->Engine());
  if (!shown) {
    if (analyzePage_->Running()) analyzePage_->StopClick();
    if (pcMain_->currentWidget() == analyzePage_) pcMain_->setCurrentWidget(tablesPage_);
  }
  pcMain_->setTabVisible(pcMain_->indexOf(analyzePage_), shown);
}

// Switches to the Data page only when its tab is visible; otherwise the current page stays as it
// is and callers still go on to fill the data page's widgets.
void TMain::ShowDataPage() {
  TTablePages* pages = tablesPage_->Pages();
  if (pages->isTabVisible(pages->indexOf(pages->DataPage()))) pages->setCurrentWidget(pages->DataPage());
}

// `incoming` chooses the FkTo grid, otherwise FkFrom. With no database, an empty cell or an
// unknown constraint nothing happens. The join filter is only written into the data page's SQL
// text and is not executed, unlike SelectNoMatch.
void TMain::ShowJoinInData(bool incoming) {
  TTablePages* pages = tablesPage_->Pages();
  TDb* db = GetSelectedDb();
  const QString constraint = CurrentCell(incoming ? pages->FkToGrid() : pages->FkFromGrid(), kFkConstraintCol);
  const TFk* fk = db && !constraint.isEmpty() ? db->GetFkByName(constraint) : nullptr;
  if (!fk) return;
  ShowDataPage();
  dataPage_->SqlData()->setText(ShowJoinFilter(*db, *fk, incoming));
}

// Works only from the FkFrom grid. The filter is built from the key first, then the key's own
// table is selected and the filter is applied and run on it.
void TMain::SelectNoMatch() {
  TDb* db = GetSelectedDb();
  const QString constraint = CurrentCell(tablesPage_->Pages()->FkFromGrid(), kFkConstraintCol);
  const TFk* fk = db && !constraint.isEmpty() ? db->GetFkByName(constraint) : nullptr;
  if (!fk) return;
  const QString filter = NoMatchFilter(*db, *fk);
  ShowDataPage();
  SelectTable(fk->table);
  dataPage_->SetFilterAndExecute(filter);
}

// The relation comes from the data page's combo text, which parses into a constraint name and a
// direction. Both master and detail must have a table name. The master's current WHERE, rewritten
// with the alias for that direction, is carried into the join query, which opens in a new query
// tab.
void TMain::JoinQueryClick() {
  TDb* db = dataPage_->Db();
  TData& master = dataPage_->dataMaster();
  TData& detail = dataPage_->dataDetail();
  const TRelationEntry entry = ParseRelationEntry(dataPage_->cbbFks()->currentText());
  const TFk* fk = db && !entry.constraint.isEmpty() ? db->GetFkByName(entry.constraint) : nullptr;
  if (!fk || master.TableName().isEmpty() || detail.TableName().isEmpty()) return;
  const QString filter = master.GetQueryWhereWithAlias(JoinQueryMasterAlias(entry.outgoing));
  queryTabs_->CreateAndUseQuery(JoinQuerySql(*db, *fk, entry.outgoing, master.TableName(), detail.TableName(), filter));
}

// Needs a database, a selected table and a non-empty index name in the indexes grid. The index is
// looked up by table and name, and a query over its columns opens in a new query tab.
void TMain::ColumnVariability() {
  TDb* db = GetSelectedDb();
  const TTable* table = GetSelectedTable();
  const QString name = CurrentCell(tablesPage_->Pages()->IndexesGrid(), kIndexNameCol);
  if (!db || !table || name.isEmpty()) return;
  const TIndex* index = db->GetIndexByName(table->Name, name);
  if (!index) return;
  queryTabs_->CreateAndUseQuery(ColumnVariabilitySql(*db, table->Name, index->getColumns()));
}

// For each column of the first index flagged as primary key, reads the column's max and min from
// the master data into a key entry. The filter built from them is written, executed, and then the
// analysis runs. With no primary key, or an empty filter, nothing is shown. A catalog error is
// shown in a dialog.
void TMain::CheckNewRecords() {
  TDb* db = dataPage_->Db();
  const TTable* table = dataPage_->Table();
  if (!db || !table) return;
  QList<TKeyExtremes> keys;
  try {
    const TIndexList* indexes = db->GetIndexes(table->Name);
    // A default iterator stands in when there is no index list; it is never compared, because the
    // null check on the next line returns first.
    const auto primary = indexes ? std::find_if(indexes->begin(), indexes->end(), [](const auto& i) { return i->is_primaryKey; })
                                 : TIndexList::const_iterator();
    if (!indexes || primary == indexes->end()) return;
    for (const QString& column : (*primary)->getColumns()) {
      // Both extremes start as nullV and are overwritten by getMaxMin through the references.
      TKeyExtremes key{column, nullV, nullV};
      dataPage_->dataMaster().getMaxMin(db->fCol(column), key.max, key.min);
      keys << key;
    }
  } catch (const ESqlError& e) {
    DlgChyba(e.Message());
    return;
  }
  const QString filter = NewRecordsFilter(*db, keys);
  if (filter.isEmpty()) return;
  dataPage_->SqlData()->setText(filter);
  dataPage_->btnExecuteClick();
  btnAnalyzeClick();
}

// Copies the selected database's connection string to the clipboard and confirms it in a message
// box; does nothing with no database selected.
void TMain::ExportConnectionString() {
  TDb* db = GetSelectedDb();
  if (!db) return;
  Platform().clipboard().setText(db->ConnectionString());
  DlgSprava(QStringLiteral("Connection string has been Copied to Clipboard."));
}

// Keys from GetFks(table) that are flagged fake go into `incoming`, and those from
// GetFksFrom(table) into `outgoing`. A catalog error is logged and no script opens. Otherwise the
// script opens in a new query tab, even when both lists are empty.
void TMain::ExportFakeConstraints() {
  TDb* db = GetSelectedDb();
  const TTable* table = GetSelectedTable();
  if (!db || !table) return;
  QList<const TFk*> incoming;
  QList<const TFk*> outgoing;
  try {
    if (const TFkList* keys = db->GetFks(table->Name))
      for (const auto& fk : *keys)
        if (fk->fake) incoming << fk.get();
    for (const TFk* fk : db->GetFksFrom(table->Name))
      if (fk->fake) outgoing << fk;
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return;
  }
  queryTabs_->CreateAndUseQuery(FakeConstraintsScript(*db, table->Name, incoming, outgoing));
}
