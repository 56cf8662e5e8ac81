// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TTablePages.h"

#include "catalog/TDb.h"
#include "catalog/selection/GridRowFilter.h"
#include "data/SchemaCellIcons.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "maintenance/BackupIndex.h"
#include "query/widgets/TTextSearchDialog.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/WidgetNames.h"
#include "ui/main/GridCopy.h"
#include "ui/main/HookedControls.h"
#include "ui/main/SchemaGridsDrawing.h"
#include "ui/main/TFkDiagramPage.h"
#include "ui/main/TStatisticsPage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Each page gets a margin-free vertical layout that later code fills through page->layout(); tabs
// appear in call order.
QWidget* NewPage(QTabWidget* tabs, const QString& name, const QString& caption) {
  auto* page = Named(new QWidget(tabs), name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs->addTab(page, caption);
  return page;
}

// The six headers shared by the outgoing and incoming key grids.
QStringList FkHeader() {
  return {QStringLiteral("Referenced column"), QStringLiteral("Table"), QStringLiteral("Column"),
          QStringLiteral("On update"), QStringLiteral("On delete"), QStringLiteral("Constraint name")};
}
} // namespace

// Tab order is fixed here: Definition, Foreign keys, Indexes, Triggers, Statistics, Backups, Data.
TTablePages::TTablePages(QWidget* parent) : QTabWidget(parent) {
  Named(this, QStringLiteral("pcTable"));
  tsDefinition_ = NewPage(this, QStringLiteral("tsDefinition"), QStringLiteral("Definition"));
  tsForeignKeys_ = NewPage(this, QStringLiteral("tsForeignKeys"), QStringLiteral("Foreign keys"));
  tsIndexes_ = NewPage(this, QStringLiteral("tsIndexes"), QStringLiteral("Indexes"));
  tsTriggers_ = NewPage(this, QStringLiteral("tsTriggers"), QStringLiteral("Triggers"));
  tsStatistics_ = new TStatisticsPage(this);
  addTab(tsStatistics_, QStringLiteral("Statistics"));
  tsBackups_ = NewPage(this, QStringLiteral("tsBackups"), QStringLiteral("Backups"));
  tsData_ = NewPage(this, QStringLiteral("tsData"), QStringLiteral("Data"));

  // Needs tsDefinition_, created above.
  BuildDefinitionPage();
  // The keys as grids ("Structure") and as a picture ("Diagram").
  auto* fkPages = Named(new QTabWidget(tsForeignKeys_), QStringLiteral("pcForeignKeys"));
  tsForeignKeys_->layout()->addWidget(fkPages);
  QWidget* structure = NewPage(fkPages, QStringLiteral("tsFkStructure"), QStringLiteral("Structure"));
  fkDiagram_ = new TFkDiagramPage(fkPages);
  fkPages->addTab(fkDiagram_, QStringLiteral("Diagram"));
  structure->layout()->addWidget(Named(new QLabel(QStringLiteral("Outgoing"), structure), QStringLiteral("labFkFrom")));
  fkFromGrid_ = AddGrid(structure, QStringLiteral("FkFromGrid"), QStringLiteral("Outgoing foreign keys"), FkHeader());
  auto* addRow = new QHBoxLayout;
  btnAddFk_ = Named(new QPushButton(QStringLiteral("Add new"), structure), QStringLiteral("btnAddFk"));
  btnAddFkByAi_ = Named(new QPushButton(QStringLiteral("Add new by AI"), structure), QStringLiteral("btnAddFkByAi"));
  addRow->addWidget(btnAddFk_);
  addRow->addWidget(btnAddFkByAi_);
  addRow->addStretch(1);
  // The cast is needed because addLayout is a QBoxLayout member and NewPage made a vertical box
  // layout.
  static_cast<QBoxLayout*>(structure->layout())->addLayout(addRow);
  // Both buttons start with no hook until SetAddFkHook and SetAddFkByAiHook are called.
  SetButtonHook(btnAddFk_, nullptr);
  SetButtonHook(btnAddFkByAi_, nullptr);
  structure->layout()->addWidget(Named(new QLabel(QStringLiteral("Incoming"), structure), QStringLiteral("labFkTo")));
  fkToGrid_ = AddGrid(structure, QStringLiteral("FkToGrid"), QStringLiteral("Incoming foreign keys"), FkHeader());
  // Each key grid gets a draw hook bound to its own grid.
  for (TStringGridView* keys : {fkFromGrid_, fkToGrid_}) keys->SetDrawCellHook(KeyGridDrawHook(*keys->Grid()));
  indexesGrid_ = AddGrid(tsIndexes_, QStringLiteral("IndexesGrid"), QStringLiteral("Indexes"),
                         {QString(), QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Columns"),
                          QStringLiteral("Is primary"), QStringLiteral("Is unique")});
  // Needs indexesGrid_, which it connects to.
  BuildIndexFilter();
  triggersGrid_ = AddGrid(tsTriggers_, QStringLiteral("TriggersGrid"), QStringLiteral("Triggers"), {QString(), QStringLiteral("Name")});
  backupsGrid_ = AddGrid(tsBackups_, QStringLiteral("BackupsGrid"), QStringLiteral("Backups"),
                         {QString(), QStringLiteral("Date"), QStringLiteral("Size"), QStringLiteral("Checksum")});
  BackupsGrid().SetColWidth(1, 90);   // "yyyy MM dd"
  BackupsGrid().SetColWidth(2, 80);
  BackupsGrid().SetColWidth(3, 110);  // a 32-bit checksum
}

TStringGridView* TTablePages::AddGrid(QWidget* page, const QString& name, const QString& spoken,
                                      const QStringList& header) {
  // One column per header and two rows: the fixed header row 0 and one body row.
  auto* grid = new TStringGrid(static_cast<int>(header.size()), 2, page);
  grid->SetFixedRows(1);
  grid->SetRowCells(0, header);
  auto* view = new TStringGridView(grid, page);
  view->SetName(name, spoken);
  view->SetRowSelect(true);
  InstallGridCopy(view);
  page->layout()->addWidget(view);
  return view;
}

void TTablePages::BuildDefinitionPage() {
  auto* attributes = new QHBoxLayout();
  const auto label = [this](const QString& name, const QString& text) {
    auto* l = Named(new QLabel(text, tsDefinition_), name);
    // Without plain text, a name holding "&" or "<" would be read as markup.
    l->setTextFormat(Qt::PlainText);  // a name holding "&" or "<" shows as it is
    return l;
  };
  attributes->addWidget(label(QStringLiteral("labAttrName"), QStringLiteral("Name:")));
  attrName_ = label(QStringLiteral("attrName"), QString());
  attrName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  attributes->addWidget(attrName_);
  attributes->addSpacing(12);
  labComment_ = label(QStringLiteral("labAttrComment"), QStringLiteral("Comment:"));
  attributes->addWidget(labComment_);
  attrComment_ = label(QStringLiteral("attrComment"), QString());
  attrComment_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  attributes->addWidget(attrComment_);
  attributes->addStretch(1);
  static_cast<QVBoxLayout*>(tsDefinition_->layout())->addLayout(attributes);

  auto* splitter = Named(new QSplitter(Qt::Vertical, tsDefinition_), QStringLiteral("SplitterDefinition"));
  tsDefinition_->layout()->addWidget(splitter);
  auto* columnsPanel = new QWidget(splitter);
  columnsPanel->setLayout(new QVBoxLayout());
  columnsPanel->layout()->setContentsMargins(0, 0, 0, 0);
  edtSearchColumn_ = Named(new QLineEdit(columnsPanel), QStringLiteral("edtSearchColumn"), QStringLiteral("Search columns"));
  edtSearchColumn_->setPlaceholderText(QStringLiteral("type text to search..."));
  edtSearchColumn_->hide();
  columnsPanel->layout()->addWidget(edtSearchColumn_);
  columnsGrid_ = AddGrid(columnsPanel, QStringLiteral("ColumnsGrid"), QStringLiteral("Columns"),
                         {QString(), QStringLiteral("Name"), QStringLiteral("Data type"), QStringLiteral("Default value"),
                          QStringLiteral("Column type"), QStringLiteral("Extra"), QStringLiteral("Nullable"),
                          QStringLiteral("Description")});
  TColumnsGridDrawSource columnsLook;
  // Both are read at draw time, so icons recomputed by Fill and a changed search text show without
  // rebinding the hook.
  columnsLook.icons = [this]() -> const QList<QList<THeaderIconPlace>>& { return columnIcons_; };
  columnsLook.searching = [this] { return !edtSearchColumn_->text().isEmpty(); };
  columnsGrid_->SetDrawCellHook(ColumnsGridDrawHook(columnsLook, columnsGrid_));
  connect(columnsGrid_, &TStringGridView::cellDoubleClicked, this, [this](int, int row) {
    // The hook is optional; only body rows pass, and column 1 holds the column name.
    if (columnDoubleClick_ && row >= 1 && row < ColumnsGrid().RowCount()) columnDoubleClick_(ColumnsGrid().Cell(1, row));
  });
  auto* editorPanel = Named(new QWidget(splitter), QStringLiteral("pnlCreateQuery"));
  SqlCreateQuery_ = new TsqlMemo2(editorPanel, false);
  Named(SqlCreateQuery_, QStringLiteral("SqlCreateQuery"), QStringLiteral("Definition"));
  SqlCreateQuery_->setReadOnly(true);
  btnEditViewAsQuery_ = Named(new QPushButton(QStringLiteral("Edit as query"), editorPanel), QStringLiteral("btnEditViewAsQuery"));
  btnSaveView_ = Named(new QPushButton(QStringLiteral("Save"), editorPanel), QStringLiteral("btnSaveView"));
  btnReloadView_ = Named(new QPushButton(QStringLiteral("Reload"), editorPanel), QStringLiteral("btnReloadView"));
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(btnEditViewAsQuery_);
  buttons->addStretch();
  buttons->addWidget(btnSaveView_);
  buttons->addWidget(btnReloadView_);
  auto* editorLayout = new QVBoxLayout(editorPanel);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->addWidget(SqlCreateQuery_, 1);
  editorLayout->addLayout(buttons);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  // Repaints the editor's viewport after each splitter move.
  connect(splitter, &QSplitter::splitterMoved, SqlCreateQuery_, [this] { SqlCreateQuery_->viewport()->update(); });
  connect(btnSaveView_, &QPushButton::clicked, this, &TTablePages::saveViewRequested);
  connect(btnReloadView_, &QPushButton::clicked, this, &TTablePages::reloadViewRequested);
  connect(btnEditViewAsQuery_, &QPushButton::clicked, this, &TTablePages::editViewAsQueryRequested);
  // Starts empty: no table, read-only, view buttons hidden.
  ShowDefinition(nullptr, QString(), false, false);
  // Needs both edtSearchColumn_ and columnsGrid_, built above.
  BuildColumnSearch();
}

void TTablePages::BuildColumnSearch() {
  // A letter typed in the columns grid starts the search.
  connect(columnsGrid_, &TStringGridView::keyPressed, this, [this](QKeyEvent* event) {
    // Ignored: keys already handled, any modifier (Shift included), key codes up to 64 (space,
    // digits, "@" and most punctuation) and keys without printable text.
    if (event->isAccepted() || event->modifiers() != Qt::NoModifier || event->key() <= 64 || event->text().isEmpty() ||
        !event->text().at(0).isPrint())
      return;
    event->accept();
    edtSearchColumn_->show();
    // The typed text is appended in lower case.
    edtSearchColumn_->setText(edtSearchColumn_->text() + event->text().toLower());
    edtSearchColumn_->setFocus(Qt::OtherFocusReason);
    // The cursor goes to the end so further keys append.
    edtSearchColumn_->setCursorPosition(static_cast<int>(edtSearchColumn_->text().size()));
  });
  connect(edtSearchColumn_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Filters on the name column only; when nothing matches and the text has outer spaces, the
    // trimmed text replaces it and filters again, e.g. "id " becomes "id".
    const int shown = FilterRowsByText(ColumnsGrid(), {1}, text);
    if (shown == 0 && text.trimmed() != text) edtSearchColumn_->setText(text.trimmed());
  });
  // Leaving the box empties and hides it; the current row stays.
  connect(edtSearchColumn_, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also comes on Return while the box keeps focus; the box then stays open.
    if (edtSearchColumn_->hasFocus()) return;
    TStringGrid& grid = ColumnsGrid();
    const int row = grid.CurrentRow();
    edtSearchColumn_->clear();
    edtSearchColumn_->hide();
    // The row that was current before clearing is made current again, as long as it is still a
    // body row.
    if (row >= 1 && row < grid.RowCount()) grid.SetCurrent(grid.Col(), row);
  });
}

void TTablePages::BuildIndexFilter() {
  Edit2_ = Named(new QLineEdit(tsIndexes_), QStringLiteral("Edit2"), QStringLiteral("Filter indexes"));
  Edit2_->setPlaceholderText(QStringLiteral("filter by name or column..."));
  Edit2_->hide();
  // The filter box goes above the indexes grid at position 0.
  static_cast<QVBoxLayout*>(tsIndexes_->layout())->insertWidget(0, Edit2_);
  connect(indexesGrid_, &TStringGridView::keyPressed, this, [this](QKeyEvent* event) {
    // Ctrl+F alone opens the box, or closes it when it is already shown.
    if (event->isAccepted() || event->key() != Qt::Key_F || event->modifiers() != Qt::ControlModifier) return;
    event->accept();
    if (Edit2_->isHidden()) {
      Edit2_->show();
      Edit2_->setFocus(Qt::ShortcutFocusReason);
    } else {
      CloseIndexFilter();
    }
  });
  // Matches on the name and columns columns (1 and 3).
  connect(Edit2_, &QLineEdit::textChanged, this, [this](const QString& text) { FilterRowsByText(IndexesGrid(), {1, 3}, text); });
  // Escape acts only while the filter box has focus.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), Edit2_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(escape, &QShortcut::activated, this, &TTablePages::CloseIndexFilter);
}

void TTablePages::CloseIndexFilter() {
  Edit2_->clear();
  Edit2_->hide();
  // Focus returns to the indexes grid.
  indexesGrid_->setFocus(Qt::OtherFocusReason);
}

void TTablePages::ShowDefinition(const TTable* table, const QString& script, bool view, bool showComment) {
  attrName_->setText(table ? table->Name : QString());
  attrComment_->setText(table ? table->Description : QString());
  labComment_->setVisible(showComment);
  attrComment_->setVisible(showComment);
  // Read-only is lifted while the text is assigned, then set again so only a view stays editable.
  SqlCreateQuery_->setReadOnly(false);
  // Without a table the editor is emptied and the script is ignored.
  SqlCreateQuery_->Assigne(table ? script : QString());
  SqlCreateQuery_->setReadOnly(!view);
  btnSaveView_->setVisible(view);
  btnReloadView_->setVisible(view);
  btnEditViewAsQuery_->setVisible(view);
}

QString TTablePages::DefinitionText() const { return SqlCreateQuery_->text(); }

TStringGrid& TTablePages::ColumnsGrid() const { return *columnsGrid_->Grid(); }
TStringGrid& TTablePages::FkFromGrid() const { return *fkFromGrid_->Grid(); }
TStringGrid& TTablePages::FkToGrid() const { return *fkToGrid_->Grid(); }
TStringGrid& TTablePages::IndexesGrid() const { return *indexesGrid_->Grid(); }
TStringGrid& TTablePages::TriggersGrid() const { return *triggersGrid_->Grid(); }
TStringGrid& TTablePages::BackupsGrid() const { return *backupsGrid_->Grid(); }

void TTablePages::SetPageCaption(QWidget* page, const QString& caption) {
  const int index = indexOf(page);
  if (index >= 0) setTabText(index, caption);
}

bool TTablePages::PageVisible(QWidget* page) const {
  const int index = indexOf(page);
  // A page not in this widget gives -1 and counts as hidden.
  return index >= 0 && isTabVisible(index);
}

void TTablePages::SetDataVisible(bool visible) { setTabVisible(indexOf(tsData_), visible); }

void TTablePages::SetDataContent(QWidget* content) {
  // The content is reparented into the Data page and added to its layout.
  content->setParent(tsData_);
  tsData_->layout()->addWidget(content);
}

void TTablePages::Fill(TDb& db, const TTable& table) {
  // The indexes tab is shown only for tables.
  setTabVisible(indexOf(tsIndexes_), table.isTable());
  QString fkCaption;
  // Both key fills share fkCaption, and what the incoming fill leaves becomes the tab caption.
  db.AssigneFkFromToGrid(table.Name, FkFromGrid(), fkCaption);
  const bool incoming = db.AssigneFkToToGrid(table.Name, FkToGrid(), fkCaption);
  // The incoming grid and its label are shown only when the incoming fill reports keys.
  fkToGrid_->setVisible(incoming);
  findChild<QLabel*>(QStringLiteral("labFkTo"))->setVisible(incoming);
  SetPageCaption(tsForeignKeys_, fkCaption);
  // The columns grid is hidden when the column fill returns false.
  columnsGrid_->setVisible(db.AssigneColumnToGrid(table.Name, ColumnsGrid()));
  QStringList columns;
  // Names are read from column 1 of the body rows, so the icon list follows the grid's row order.
  for (int row = 1; row < ColumnsGrid().RowCount(); ++row) columns << ColumnsGrid().Cell(1, row);
  columnIcons_ = ColumnGridIcons(db, table, columns);
  // Only a table updates the indexes caption; otherwise the hidden tab keeps its previous one.
  if (table.isTable()) SetPageCaption(tsIndexes_, db.AssigneIndexToGrid(table.Name, IndexesGrid()));
  SetPageCaption(tsTriggers_, db.AssigneTriggerToGrid(table.Name, TriggersGrid()));
}

void TTablePages::FindInDefinition(bool backwards) {
  // Searching needs a text in the search panel; with none, the call does nothing.
  if (!SqlCreateQuery_->searchPanel()->GetSearchText().isEmpty()) SqlCreateQuery_->DoSearchReplaceText(false, backwards);
}

void TTablePages::FillBackups(TDb& db, const TTable& table, const QString& backupDir) {
  // Backups are shown for tables, and for views only on MySQL.
  const bool shown = table.isTable() || (table.isView() && db.isMySql());
  setTabVisible(indexOf(tsBackups_), shown);
  if (shown) AssigneBackupsToGrid(db, backupDir, table.Name, BackupsGrid());
}

void TTablePages::SetNameClickHook(const std::function<void()>& hook) { SetLabelClickHook(attrName_, hook); }

void TTablePages::SetCommentClickHook(const std::function<void()>& hook) { SetLabelClickHook(attrComment_, hook); }

// Stored here and called by the columns grid's double-click handler with the row's column name.
void TTablePages::SetColumnDoubleClickHook(const std::function<void(const QString& column)>& hook) { columnDoubleClick_ = hook; }

void TTablePages::SetAddFkHook(const std::function<void()>& hook) { SetButtonHook(btnAddFk_, hook); }

void TTablePages::SetAddFkByAiHook(const std::function<void()>& hook) { SetButtonHook(btnAddFkByAi_, hook); }
