#include "ui/main/TTablesPage.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "ui/WidgetNames.h"
#include "ui/main/GridCopy.h"
#include "ui/main/TTablePages.h"

#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
constexpr int kNameCol = 1;
constexpr int kSizeCol = 2;
constexpr int kListWidth = 260;
} // namespace

TTablesPage::TTablesPage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsTable"));
  auto* left = Named(new QWidget(this), QStringLiteral("pnlTables"));
  edtSearchTables_ = Named(new QLineEdit(left), QStringLiteral("edtSearchTables"), QStringLiteral("Search tables"));
  edtSearchTables_->setPlaceholderText(QStringLiteral("type text to search..."));
  auto* grid = new TStringGrid(3, 2, this);
  grid->SetFixedRows(1);
  grid->SetRowCells(0, {QString(), QStringLiteral("Name"), QStringLiteral("Size")});
  grid->SetColWidth(0, 12);
  grid->SetColWidth(kNameCol, 140);
  grid->SetColWidth(kSizeCol, 80);
  TablesGrid_ = new TStringGridView(grid, left);
  TablesGrid_->SetName(QStringLiteral("TablesGrid"), QStringLiteral("Tables"));
  TablesGrid_->SetRowSelect(true);
  InstallGridCopy(TablesGrid_);

  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(edtSearchTables_);
  leftLayout->addWidget(TablesGrid_, 1);

  pcTable_ = new TTablePages(this);
  pcTable_->hide();
  auto* splitter = Named(new QSplitter(this), QStringLiteral("SplitterTables"));
  splitter->addWidget(left);
  splitter->addWidget(pcTable_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kListWidth, 1000});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  connect(grid, &TStringGrid::currentChanged, this, [this](int, int row) {
    if (filling_ || row == lastRow_) return;
    lastRow_ = row;
    emit tableRowChanged(row);
  });
}

TStringGrid& TTablesPage::Grid() const { return *TablesGrid_->Grid(); }

QStringList TTablesPage::Fill(TDb* db) {
  TStringGrid& grid = Grid();
  QStringList names;
  filling_ = true;  // filling selects no table
  grid.BeginUpdate();
  grid.SetRowCount(2);
  grid.ClearRow(1);
  const TTableList* tables = db ? db->tables.get() : nullptr;
  if (tables && !tables->empty()) {
    grid.SetRowCount(1 + static_cast<int>(tables->size()));
    int row = 1;
    for (const auto& table : *tables) {
      grid.SetRowCells(row++, {QString(), table->Name, QString::number(table->Size)});
      names << table->Name;
    }
  }
  grid.SetCurrent(kNameCol, 1);
  lastRow_ = 1;
  grid.EndUpdate();
  filling_ = false;
  return names;
}

int TTablesPage::RowOfName(const QString& name) const {
  const TStringGrid& grid = Grid();
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (grid.Cell(kNameCol, r) == name) return r;
  }
  return -1;
}

QString TTablesPage::CurrentName() const {
  const TStringGrid& grid = Grid();
  return grid.CurrentRow() >= 1 ? grid.Cell(kNameCol, grid.CurrentRow()) : QString();
}

TTable* TTablesPage::TableOfRow(TDb* db, int row) {
  if (!db || db->active != 1 || !db->tables) return nullptr;
  if (row < 1 || row > static_cast<int>(db->tables->size())) return nullptr;
  return db->tables->at(static_cast<size_t>(row - 1)).get();
}
