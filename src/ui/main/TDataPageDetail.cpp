// SPDX-License-Identifier: GPL-3.0-or-later
// The "Data" page's table binding and its detail relation.
#include "ui/main/TDataPage.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "data/FilterStatement.h"
#include "foundation/config/AiSettings.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/log/StartupTrace.h"
#include "foundation/sql/SqlErrors.h"
#include "query/widgets/TsqlMemo2.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <optional>

namespace {
// Added in cbbFksSelect to the heights of the relation combo, the detail tool bar and the splitter
// handle to give the detail panel's share of the splitter in pixels.
constexpr int kDetailGridHeight = 200;  // the detail grid's share when it shows
} // namespace

void TDataPage::SetBackVisible(bool visible) { tbBackAction_->setVisible(visible); }

// Replaces the master table and loads its rows. The relation combo is emptied before the load, so
// no follow-up during the load can follow a relation of the previous table. Its old text is kept
// so SetRelations can choose the entry of the same text again if the new table has one.
void TDataPage::SetTable(TDb* db, TTable* table) {
  // No relation of the previous table may follow the new master rows while they load.
  const QString relation = cbbFks_->currentText();
  cbbFks_->clear();
  db_ = db;
  table_ = table;
  sqlData_->clear();
  dataMaster_->SetTable(db, table);
  QStringList relations;
  QStringList tableNames;
  QStringList columnNames;
  if (db != nullptr && table != nullptr) {
    // When the catalog returns no table or column list, the name lists stay empty and the filter
    // editor gets no completions for them.
    if (const TTableList* tables = db->GetTables())
      for (const auto& t : *tables) tableNames << t->Name;
    if (const TColumnList* columns = db->GetColumns(table->Name))
      for (const auto& c : *columns) columnNames << c->name;
    // The order of these two calls is the order of the entries in the relation combo.
    db->AssigneFkToToComboBox(table->Name, relations);
    db->AssigneFkFromToComboBox(table->Name, relations);
    TraceStartup("data page: catalog of the table read");
    try {
      // A failed load only opens an error box. The code after it still runs, so the filter editor
      // and the relation combo follow the new table anyway.
      dataMaster_->AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
      TraceStartup("data page: rows in the grid");
    } catch (const ESqlError& error) {
      showError(error.Message());
    }
  }
  // These steps also run with no connection or table. The editor's completion, selected table and
  // placeholder are then emptied.
  sqlData_->SetCompletionTables(tableNames);
  sqlData_->SetSelectedTable(table != nullptr ? table->Name : QString(), columnNames, table != nullptr ? table->Description : QString());
  sqlData_->SetPlaceholderText(table != nullptr ? FilterHint(table->Name, AiLanguage()) : QString());
  SetRelations(relations, relation);
}

void TDataPage::SetRelations(const QStringList& entries, const QString& chosen) {
  cbbFks_->clear();
  cbbFks_->addItems(entries);
  // indexOf gives -1 when `chosen` is not in the list, and index -1 leaves nothing chosen. The
  // empty current text then makes cbbFksSelect hide the detail controls.
  cbbFks_->setCurrentIndex(entries.indexOf(chosen));  // the same relation stays chosen; else none
  // With no relations at all, the whole detail panel is hidden.
  panel9_->setVisible(!entries.isEmpty());
  cbbFksSelect();
}

void TDataPage::applyDetailHeight() {
  // Example: a splitter 600 high with a 5-pixel handle and a detail share of 259 gives the sizes
  // {336, 259}. A splitter not yet taller than the share only sets the pending flag.
  const int total = splitter_->height() - splitter_->handleWidth();
  detailHeightPending_ = total <= detailHeight_;  // not laid out yet: on the splitter's next resize
  if (!detailHeightPending_) splitter_->setSizes({total - detailHeight_, detailHeight_});
}

bool TDataPage::DetailShown() const { return !detailView_->isHidden(); }

void TDataPage::cbbFksSelect() {
  // A relation counts as chosen only while the combo shows text. When none is chosen, the detail
  // step forgets its state.
  const bool shown = !cbbFks_->currentText().isEmpty();
  btnOpenTable_->setVisible(shown);
  lblDetailTable_->setVisible(shown);
  labRowsDetail_->setVisible(shown);
  detailView_->setVisible(shown);
  toolBarDetail_->setVisible(shown);
  if (!shown) detailStep_->Forget();
  const int comboBar = cbbFks_->sizeHint().height();
  // Example: a combo 24 high, a tool bar 30 high and a 5-pixel handle give 24+30+5+200 = 259 when
  // shown. When hidden, the share is 26, and the panel's maximum height is capped at 26 so only
  // the combo row fits.
  detailHeight_ =
      shown ? comboBar + toolBarDetail_->sizeHint().height() + splitter_->handleWidth() + kDetailGridHeight : comboBar + 2;
  panel9_->setMaximumHeight(shown ? QWIDGETSIZE_MAX : detailHeight_);
  applyDetailHeight();
  DataGridClick();
}

void TDataPage::DataGridClick() {
  // The signal is emitted on every call, even with no connection or relation.
  emit dataGridClicked(*dataMaster_);
  if (db_ != nullptr && !cbbFks_->currentText().isEmpty()) {
    const TDetailStep::TOutcome outcome = detailStep_->Follow(*db_, cbbFks_->currentText(), *masterGrid_, masterGrid_->CurrentRow());
    // Only MissingTable and Loaded change the visibility of the detail grid and its tool bar. Any
    // other outcome leaves them as they were.
    if (outcome == TDetailStep::TOutcome::MissingTable) {
      detailView_->setVisible(false);
      toolBarDetail_->setVisible(false);
    } else if (outcome == TDetailStep::TOutcome::Loaded) {
      detailView_->setVisible(true);
      toolBarDetail_->setVisible(true);
    }
    detailView_->setToolTip(detailStep_->Statement());
  }
  // Repaints the master grid so it reflects the new current row.
  masterView_->viewport()->update();
}
