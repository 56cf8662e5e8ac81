// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TFunctionsPage.h"

#include "catalog/TDb.h"
#include "catalog/selection/RoutineFilter.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/WidgetNames.h"
#include "ui/main/FilterToggle.h"
#include "ui/main/GridCopy.h"
#include "ui/main/GridSearchKeys.h"
#include "ui/main/SchemaGridsDrawing.h"
#include "ui/main/TwoBlankTab.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Column 0 is the favourite marker column; the name and type columns follow it, matching the
// header row set below.
constexpr int kNameCol = 1;
constexpr int kTypeCol = 2;
// The list panel's starting width in pixels; stretch factor 1 gives the editor side all the extra
// width.
constexpr int kListWidth = 300;
} // namespace

TFunctionsPage::TFunctionsPage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsFunctions"));
  auto* left = pnlFunctions_ = Named(new QWidget(this), QStringLiteral("pnlFunctions"));
  edtSearchFunction_ = Named(new QLineEdit(left), QStringLiteral("edtSearchFunction"), QStringLiteral("Search functions and procedures"));
  edtSearchFunction_->setPlaceholderText(QStringLiteral("type text to search..."));
  edtSearchFunction_->setClearButtonEnabled(true);
  btnFncFn_ = NewFilterToggle(left, QStringLiteral("btnFncFn"), QStringLiteral("FN"), QStringLiteral("function"));
  btnFncPr_ = NewFilterToggle(left, QStringLiteral("btnFncPr"), QStringLiteral("PR"), QStringLiteral("procedure"));
  btnFncTr_ = NewFilterToggle(left, QStringLiteral("btnFncTr"), QStringLiteral("TR"), QStringLiteral("trigger"));
  tbFunctionCopy_ = Named(new QToolButton(left), QStringLiteral("tbFunctionCopy"), QStringLiteral("Copy the routine list"));
  tbFunctionCopy_->setText(QStringLiteral("Copy"));
  tbFunctionCopy_->setToolTip(QStringLiteral("Copy the routine list"));
  tbFunctionCopy_->setAutoRaise(true);
  // Three columns and two rows: fixed header row 0 and one data row, the same shape that Clear
  // restores.
  auto* grid = new TStringGrid(3, 2, this);
  grid->SetFixedRows(1);
  grid->SetRowCells(0, {QString(), QStringLiteral("Name"), QStringLiteral("Type")});
  grid->SetColWidth(0, 31);
  grid->SetColWidth(kNameCol, 210);
  grid->SetColWidth(kTypeCol, 45);
  FunctionsGrid_ = new TStringGridView(grid, left);
  FunctionsGrid_->SetName(QStringLiteral("FunctionsGrid"), QStringLiteral("Functions and procedures"));
  FunctionsGrid_->SetRowSelect(true);
  InstallGridCopy(FunctionsGrid_);
  InstallGridSearchKeys(FunctionsGrid_, edtSearchFunction_);
  TFunctionsGridDrawSource source;
  // The draw hook sees the connection only while the grid holds its list, so cells are never
  // painted from a connection whose routines are not loaded.
  source.db = [this] { return loaded_ ? db_ : nullptr; };
  source.searching = [this] { return !edtSearchFunction_->text().isEmpty(); };
  FunctionsGrid_->SetDrawCellHook(FunctionsGridDrawHook(source, FunctionsGrid_));
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* searchRow = new QHBoxLayout();
  searchRow->setSpacing(1);
  searchRow->addWidget(edtSearchFunction_, 1);
  for (QToolButton* toggle : {btnFncFn_, btnFncPr_, btnFncTr_}) searchRow->addWidget(toggle);
  searchRow->addWidget(tbFunctionCopy_);
  leftLayout->addLayout(searchRow);
  leftLayout->addWidget(FunctionsGrid_, 1);

  pnlEditor_ = Named(new QWidget(this), QStringLiteral("pnlFunctionEditor"));
  SqlFunction_ = new TsqlMemo2(pnlEditor_, false);
  Named(SqlFunction_, QStringLiteral("SqlFunction"), QStringLiteral("Routine definition"));
  InstallTwoBlankTab(SqlFunction_);
  btnSave_ = Named(new QPushButton(QStringLiteral("Save"), pnlEditor_), QStringLiteral("btnSaveFunction"));
  btnReload_ = Named(new QPushButton(QStringLiteral("Reload"), pnlEditor_), QStringLiteral("btnReloadFunction"));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btnSave_);
  buttons->addWidget(btnReload_);
  auto* editorLayout = new QVBoxLayout(pnlEditor_);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->addWidget(SqlFunction_, 1);
  editorLayout->addLayout(buttons);
  // The editor stays hidden until ShowDefinition is given a routine.
  pnlEditor_->hide();

  auto* splitter = Named(new QSplitter(this), QStringLiteral("SplitterFunctions"));
  splitter->addWidget(left);
  splitter->addWidget(pnlEditor_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kListWidth, 1000});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  connect(grid, &TStringGrid::currentChanged, this, [this](int, int) {
    // filling_ is set while Clear and Load rebuild rows and move the current cell, so only moves
    // made by the user reach listeners.
    if (!filling_) emit functionSelected();
  });
  connect(FunctionsGrid_, &TStringGridView::cellDoubleClicked, this, [this](int, int row) {
    // Row 0 is the header, so a double click there does nothing, and nothing happens either while
    // no hook is set.
    if (doubleClick_ && row >= 1) doubleClick_();
  });
  // Reload reuses functionSelected, so the listener fetches the current routine's definition
  // again.
  connect(btnReload_, &QPushButton::clicked, this, [this] { emit functionSelected(); });
  connect(tbFunctionCopy_, &QToolButton::clicked, this, &TFunctionsPage::copyListRequested);
  connect(btnSave_, &QPushButton::clicked, this, &TFunctionsPage::saveRequested);
  connect(FunctionsGrid_, &TStringGridView::keyPressed, this, [this](QKeyEvent* event) {
    // Only a plain Ctrl+V that no earlier handler has accepted becomes a paste request, and
    // accepting it stops further handling of the key.
    if (event->isAccepted() || event->key() != Qt::Key_V || event->modifiers() != Qt::ControlModifier) return;
    event->accept();
    emit pasteRequested();
  });
  for (QToolButton* toggle : {btnFncFn_, btnFncPr_, btnFncTr_}) {
    // Toggling any type filter runs the search again and reports the new count.
    connect(toggle, &QToolButton::toggled, this, [this] { emit searched(Filter()); });
  }
  connect(FunctionsGrid_, &TStringGridView::headerClicked, this, [this](int col) {
    if (col == 0) FavouritesHeaderClick();
  });
  connect(FunctionsGrid_, &TStringGridView::cellClicked, this, [this](int col, int row) {
    if (col == 0 && row >= 1) FavouriteClick(row);
  });
  connect(edtSearchFunction_, &QLineEdit::textChanged, this, [this] {
    const int found = Filter();
    // Blanks around a text that finds nothing are dropped (which searches again).
    const QString text = edtSearchFunction_->text();
    // For example, " abc " that finds nothing becomes "abc"; setText fires textChanged again, and
    // that pass searches and emits, so this pass returns without emitting; if "abc" also finds
    // nothing, the second pass sees trimmed text and emits 0.
    if (found == 0 && text.trimmed() != text) {
      edtSearchFunction_->setText(text.trimmed());
      return;
    }
    emit searched(found);
  });
}

TStringGrid& TFunctionsPage::Grid() const { return *FunctionsGrid_->Grid(); }

bool TFunctionsPage::EditorShown() const { return !pnlEditor_->isHidden(); }

void TFunctionsPage::Clear() {
  TStringGrid& grid = Grid();
  filling_ = true;
  grid.BeginUpdate();
  // Two rows are left, the header and one blank data row, with the current cell on that row's
  // name.
  grid.SetRowCount(2);
  grid.ClearRow(1);
  grid.SetRowHeight(1, grid.DefaultRowHeight());
  grid.SetCurrent(kNameCol, 1);
  grid.EndUpdate();
  filling_ = false;
  loaded_ = false;
  db_ = nullptr;
  count_ = 0;
  found_ = 0;
  // With no routine the editor is hidden and emptied.
  ShowDefinition(nullptr, QString());
}

void TFunctionsPage::ShowNoList() {
  Clear();
  FunctionsGrid_->hide();
}

QStringList TFunctionsPage::Load(TDb& db) {
  Clear();
  const TFunctionList* list = db.GetFunctions();
  // A null list means the routine list could not be had, so the grid is hidden and no names are
  // returned.
  if (list == nullptr) {
    ShowNoList();
    return {};
  }
  {
    // The signals are blocked so that emptying the box does not run the search handler on the old
    // grid; Filter runs once at the end instead.
    const QSignalBlocker quiet(edtSearchFunction_);
    edtSearchFunction_->clear();
  }
  // An empty list leaves the grid hidden, still holding Clear's blank row.
  FunctionsGrid_->setVisible(!list->empty());
  QStringList names;
  TStringGrid& grid = Grid();
  filling_ = true;
  grid.BeginUpdate();
  if (!list->empty()) {
    // One header row plus one row per routine, so routine i lands in row i+1: five routines give
    // six rows.
    grid.SetRowCount(1 + static_cast<int>(list->size()));
    int row = 1;
    for (const auto& fnc : *list) {
      grid.SetRowCells(row++, {QString(), fnc->ListName(), fnc->FncType});
      // The returned names are the routines' Name values, while the grid shows ListName.
      names << fnc->Name;
    }
  }
  grid.SetCurrent(kNameCol, 1);
  grid.EndUpdate();
  filling_ = false;
  loaded_ = true;
  db_ = &db;
  count_ = static_cast<int>(list->size());
  // The search is applied again so that the toggles and favourites-only still hold for the new
  // list; searched is not emitted here.
  Filter();
  return names;
}

int TFunctionsPage::Filter() {
  found_ = 0;
  // With nothing loaded, an empty list or no routine list, the count is 0 and no row is touched.
  if (!loaded_ || count_ == 0 || !db_ || !db_->functions) return found_;
  TRoutineFilter filter;
  filter.text = edtSearchFunction_->text();
  filter.functionsOn = FilterToggleOn(btnFncFn_);
  filter.proceduresOn = FilterToggleOn(btnFncPr_);
  filter.triggersOn = FilterToggleOn(btnFncTr_);
  // Favourites-only is stored on the connection, so each connection keeps its own setting.
  filter.favouritesOnly = db_->highlightingFunctions;
  found_ = FilterRoutineRows(Grid(), *db_, *db_->functions, filter);
  return found_;
}

void TFunctionsPage::FavouritesHeaderClick() {
  if (!loaded_ || !db_) return;
  db_->highlightingFunctions = !db_->highlightingFunctions;
  // Repainting the viewport shows the flipped header marker before the rows are filtered again.
  FunctionsGrid_->viewport()->update();
  emit searched(Filter());
}

void TFunctionsPage::FavouriteClick(int row) {
  // Row r maps to routine r-1, so the header row 0 and rows past the list (such as Clear's blank
  // row) are ignored.
  if (!loaded_ || !db_ || !db_->functions || row < 1 || row > static_cast<int>(db_->functions->size())) return;
  TFunction& fnc = *db_->functions->at(static_cast<size_t>(row - 1));
  fnc.setHighlighting(db_->id, !fnc.highlighting);  // stored at once
  FunctionsGrid_->viewport()->update();
  // No new search runs: the unchanged count of shown rows is sent again, so a row whose mark was
  // just removed stays shown until the next search.
  emit searched(found_);  // the favourites count of the status bar
}

TFunction* TFunctionsPage::SelectedFunction(TDb* db) const {
  if (!loaded_ || !db || !db->functions) return nullptr;
  const TStringGrid& grid = Grid();
  const int row = grid.CurrentRow();
  // Rows hidden by the search do not count, so the current row yields no routine while it is
  // hidden.
  if (row < 1 || row > static_cast<int>(db->functions->size()) || !grid.RowVisible(row)) return nullptr;
  TFunction* fnc = db->functions->at(static_cast<size_t>(row - 1)).get();
  // Comparing the name cell with the routine's ListName gives nullptr when the grid was filled
  // from a different list than the `db` passed in.
  return grid.Cell(kNameCol, row) == fnc->ListName() ? fnc : nullptr;
}

void TFunctionsPage::ShowDefinition(const TFunction* function, const QString& definition) {
  pnlEditor_->setVisible(function != nullptr);
  SqlFunction_->Assigne(function ? definition.trimmed() : QString());
}
