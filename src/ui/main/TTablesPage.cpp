// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TTablesPage.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "ui/WidgetNames.h"
#include "ui/main/FilterToggle.h"
#include "ui/main/GridCopy.h"
#include "ui/main/GridSearchKeys.h"
#include "ui/main/HookedControls.h"
#include "ui/main/TTablePages.h"
#include "ui/main/SchemaGridsDrawing.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextDocument>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// Column 0 is the blank marker column. Its header cell and its data cells are the favourite click
// targets wired below. Names and sizes sit in the next two columns.
constexpr int kNameCol = 1;
constexpr int kSizeCol = 2;
// The list panel's starting width in the splitter. The pages start with 1000 and take any extra
// space through their stretch factor, so widening the window widens only the pages.
constexpr int kListWidth = 260;
} // namespace

TTablesPage::TTablesPage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsTable"));
  auto* left = pnlTables_ = Named(new QWidget(this), QStringLiteral("pnlTables"));
  edtSearchTable_ = Named(new QLineEdit(left), QStringLiteral("edtSearchTable"), QStringLiteral("Search tables"));
  edtSearchTable_->setPlaceholderText(QStringLiteral("type text to search..."));
  edtSearchTable_->setClearButtonEnabled(true);  // shown while the box holds text
  btnTablesT_ = NewFilterToggle(left, QStringLiteral("btnTablesT"), QStringLiteral("T"), QStringLiteral("Table"));
  btnTablesV_ = NewFilterToggle(left, QStringLiteral("btnTablesV"), QStringLiteral("V"), QStringLiteral("View"));
  tbTableCopy_ = Named(new QToolButton(left), QStringLiteral("tbTableCopy"), QStringLiteral("Copy the table list"));
  tbTableCopy_->setText(QStringLiteral("Copy"));
  tbTableCopy_->setToolTip(QStringLiteral("Copy the table list"));
  tbTableCopy_->setAutoRaise(true);
  // Header plus a single empty data row, the same shape Fill resets to before it adds tables. Row
  // 1 therefore always exists for SetCurrent.
  auto* grid = new TStringGrid(3, 2, this);
  grid->SetFixedRows(1);
  grid->SetRowCells(0, {QString(), QStringLiteral("Name"), QStringLiteral("Size")});
  grid->SetColWidth(0, 31);
  grid->SetColWidth(kNameCol, 121);
  grid->SetColWidth(kSizeCol, 45);
  TablesGrid_ = new TStringGridView(grid, left);
  TablesGrid_->SetName(QStringLiteral("TablesGrid"), QStringLiteral("Tables"));
  TablesGrid_->SetRowSelect(true);
  InstallGridCopy(TablesGrid_);
  InstallGridSearchKeys(TablesGrid_, edtSearchTable_);
  // The draw hook reads these members through lambdas at paint time. Later changes by Fill,
  // UpdateSizes or TakeKeyMarks show on the next repaint without installing the hook again.
  TTablesGridDrawSource source;
  source.db = [this] { return db_; };
  source.largest = [this] { return largest_; };
  source.keys = [this]() -> const TTableKeyMarks& { return keyMarks_; };
  source.searching = [this] { return !edtSearchTable_->text().isEmpty(); };
  TablesGrid_->SetDrawCellHook(TablesGridDrawHook(source, TablesGrid_));

  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* searchRow = new QHBoxLayout();
  searchRow->setSpacing(1);
  searchRow->addWidget(edtSearchTable_, 1);
  searchRow->addWidget(btnTablesT_);
  searchRow->addWidget(btnTablesV_);
  searchRow->addWidget(tbTableCopy_);
  leftLayout->addLayout(searchRow);
  leftLayout->addWidget(TablesGrid_, 1);
  btnCreateTable_ = Named(new QPushButton(QStringLiteral("Create table"), left), QStringLiteral("btnCreateTable"));
  btnCreateTablesByAi_ = Named(new QPushButton(QStringLiteral("Create tables by AI"), left), QStringLiteral("btnCreateTablesByAi"));
  auto* createRow = new QHBoxLayout();
  createRow->addWidget(btnCreateTable_);
  createRow->addWidget(btnCreateTablesByAi_);
  createRow->addStretch();
  leftLayout->addLayout(createRow);
  // Passing no hook at construction keeps both create buttons hidden until the window supplies a
  // hook, as the header promises.
  SetCreateTableHook(nullptr);
  SetCreateTablesByAiHook(nullptr);

  pcTable_ = new TTablePages(this);
  pcTable_->hide();
  InstallBackToGrid(pcTable_->ColumnSearchBox(), TablesGrid_);
  auto* splitter = Named(new QSplitter(this), QStringLiteral("SplitterTables"));
  splitter->addWidget(left);
  splitter->addWidget(pcTable_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kListWidth, 1000});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  // Fill moves the current cell, so changes during a fill are ignored. lastRow_ drops moves within
  // the same row: going from (1,3) to (2,3) emits nothing, while going from row 3 to row 4 emits
  // tableRowChanged(4).
  connect(grid, &TStringGrid::currentChanged, this, [this](int, int row) {
    if (filling_ || row == lastRow_) return;
    lastRow_ = row;
    emit tableRowChanged(row);
  });
  connect(tbTableCopy_, &QToolButton::clicked, this, &TTablesPage::copyListRequested);
  // The viewport, not the view, receives the tool tip events handled in eventFilter.
  TablesGrid_->viewport()->installEventFilter(this);
  // Drawing depends on whether the search box holds text (source.searching), so every edit
  // repaints the grid.
  connect(edtSearchTable_, &QLineEdit::textChanged, TablesGrid_->viewport(), qOverload<>(&QWidget::update));
  connect(TablesGrid_, &TStringGridView::keyPressed, this, [this](QKeyEvent* event) {
    // F3 / Shift+F3: the next / previous hit of the definition editor's search.
    if (event->isAccepted() || event->key() != Qt::Key_F3) return;
    // Accepting stops the grid from handling F3 further. Shift turns the search backwards.
    event->accept();
    pcTable_->FindInDefinition(event->modifiers() & Qt::ShiftModifier);
  });
  connect(btnTablesT_, &QToolButton::toggled, this, &TTablesPage::filterChanged);
  connect(btnTablesV_, &QToolButton::toggled, this, &TTablesPage::filterChanged);
  connect(TablesGrid_, &TStringGridView::headerClicked, this, [this](int col) {
    // Only a click on the marker column's header cell counts. Other header cells are left to the
    // grid.
    if (col == 0) emit favouritesHeaderClicked();
  });
  connect(TablesGrid_, &TStringGridView::cellClicked, this, [this](int col, int row) {
    // Row 0 is the header, which the header-click signal above covers.
    if (col == 0 && row >= 1) emit favouriteClicked(row);
  });
}

bool TTablesPage::TablesOn() const { return FilterToggleOn(btnTablesT_); }
bool TTablesPage::ViewsOn() const { return FilterToggleOn(btnTablesV_); }

TStringGrid& TTablesPage::Grid() const { return *TablesGrid_->Grid(); }

QStringList TTablesPage::Fill(TDb* db) {
  TStringGrid& grid = Grid();
  QStringList names;
  // Resizing the grid and setting the current cell both fire currentChanged. The flag makes the
  // handler above drop those signals, so a fill never selects a table.
  filling_ = true;  // filling selects no table
  grid.BeginUpdate();
  // Even with no connection or an empty list, the grid keeps a header and one empty data row.
  grid.SetRowCount(2);
  grid.ClearRow(1);
  const TTableList* tables = db ? db->tables.get() : nullptr;
  db_ = db;
  // With no table list the size bars have a full length of 0.
  largest_ = tables ? db->MaxTableSize() : 0;
  // Marks of the previous connection are dropped here. TakeKeyMarks fills them later.
  keyMarks_ = TTableKeyMarks();
  if (tables && !tables->empty()) {
    grid.SetRowCount(1 + static_cast<int>(tables->size()));
    int row = 1;
    for (const auto& table : *tables) {
      // Row r holds table r-1 in catalog order, the mapping TableOfRow depends on. With three
      // tables the rows are 1 to 3 and the row count is 4.
      grid.SetRowCells(row++, {QString(), table->Name, QString::number(table->Size)});
      names << table->Name;
    }
  }
  grid.SetCurrent(kNameCol, 1);
  // Counting row 1 as already seen means the grid landing there after a fill does not emit. The
  // first move to another row does.
  lastRow_ = 1;
  grid.EndUpdate();
  filling_ = false;
  return names;
}

void TTablesPage::UpdateSizes(const TDb* db) {
  // Sizes are written only for the connection that was last filled, and only once its table list
  // exists.
  if (db == nullptr || db != db_ || !db->tables) return;
  TStringGrid& grid = Grid();
  largest_ = db_->MaxTableSize();
  grid.BeginUpdate();
  for (int row = 1; row < grid.RowCount(); ++row)
    if (const TTable* table = TableOfRow(db_, row); table && grid.Cell(kNameCol, row) == table->Name)
      grid.SetCell(kSizeCol, row, QString::number(table->Size));
  grid.EndUpdate();
}

void TTablesPage::TakeKeyMarks() {
  // Without a filled connection or a loaded list the marks are empty. The repaint is needed
  // because the marks live only in the drawing.
  keyMarks_ = db_ && db_->tables ? TableKeyMarks(*db_) : TTableKeyMarks();
  TablesGrid_->viewport()->update();
}

int TTablesPage::RowOfName(const QString& name) const {
  const TStringGrid& grid = Grid();
  // Rows hidden by the filter are searched too, because filtering never removes rows.
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (grid.Cell(kNameCol, r) == name) return r;
  }
  return -1;
}

QString TTablesPage::CurrentName() const {
  const TStringGrid& grid = Grid();
  // A current row of 0 is the header, which has no name.
  return grid.CurrentRow() >= 1 ? grid.Cell(kNameCol, grid.CurrentRow()) : QString();
}

TTable* TTablesPage::TableOfRow(TDb* db, int row) {
  // The connection counts as active only when active equals 1.
  if (!db || db->active != 1 || !db->tables) return nullptr;
  // With three tables, rows 1 to 3 give tables 0 to 2. Row 0 (the header) and row 4 give nothing.
  if (row < 1 || row > static_cast<int>(db->tables->size())) return nullptr;
  return db->tables->at(static_cast<size_t>(row - 1)).get();
}

TTable* TTablesPage::SelectedTable(TDb* db) const {
  const TStringGrid& grid = Grid();
  const int row = grid.CurrentRow();
  // A row hidden by the filter may still be current, and it must not count as a selection.
  if (row < 1 || !grid.RowVisible(row)) return nullptr;
  return TableOfRow(db, row);
}

QString TTablesPage::HintAt(int row) const {
  const TTable* table = TableOfRow(db_, row);
  if (!table || table->Description.isEmpty()) return {};
  return table->Name + QStringLiteral(" - ") + table->Description;
}

// Converting from plain text makes markup in a description show literally. WhiteSpaceNormal lets
// long hints wrap.
QString TTablesPage::HintToolTip(const QString& hint) { return Qt::convertFromPlainText(hint, Qt::WhiteSpaceNormal); }

bool TTablesPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TablesGrid_->viewport() && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    int col = 0;
    int row = 0;
    // help->pos() is relative to the viewport. CellAt gets the point in the view's coordinates, so
    // it is mapped first.
    const QPoint at = TablesGrid_->viewport()->mapTo(TablesGrid_, help->pos());
    // Pointing at the header or outside any cell gives no hint.
    const QString hint = TablesGrid_->CellAt(at, col, row) && row >= 1 ? HintAt(row) : QString();
    if (hint.isEmpty()) {
      // Hiding clears a tip left over from another cell.
      QToolTip::hideText();
    } else {
      // The hint stays while the pointer is in that cell.
      QToolTip::showText(help->globalPos(), HintToolTip(hint), TablesGrid_->viewport(), TablesGrid_->CellRect(col, row));
    }
    // The tool tip event is always consumed here, so the default tip handling never runs for the
    // viewport.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Passing nullptr gives a hidden button, as the constructor's calls rely on.
void TTablesPage::SetCreateTableHook(const std::function<void()>& hook) { SetButtonHook(btnCreateTable_, hook); }

void TTablesPage::SetCreateTablesByAiHook(const std::function<void()>& hook) { SetButtonHook(btnCreateTablesByAi_, hook); }
