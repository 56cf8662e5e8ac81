#include "ui/main/TTablePages.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "ui/WidgetNames.h"
#include "ui/main/GridCopy.h"
#include "ui/main/TFkDiagramPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QWidget* NewPage(QTabWidget* tabs, const QString& name, const QString& caption) {
  auto* page = Named(new QWidget(tabs), name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs->addTab(page, caption);
  return page;
}

QStringList FkHeader() {
  return {QStringLiteral("Referenced column"), QStringLiteral("Table"), QStringLiteral("Column"),
          QStringLiteral("On update"), QStringLiteral("On delete"), QStringLiteral("Constraint name")};
}
} // namespace

TTablePages::TTablePages(QWidget* parent) : QTabWidget(parent) {
  Named(this, QStringLiteral("pcTable"));
  tsDefinition_ = NewPage(this, QStringLiteral("tsDefinition"), QStringLiteral("Definition"));
  tsForeignKeys_ = NewPage(this, QStringLiteral("tsForeignKeys"), QStringLiteral("Foreign keys"));
  tsIndexes_ = NewPage(this, QStringLiteral("tsIndexes"), QStringLiteral("Indexes"));
  tsTriggers_ = NewPage(this, QStringLiteral("tsTriggers"), QStringLiteral("Triggers"));
  tsData_ = NewPage(this, QStringLiteral("tsData"), QStringLiteral("Data"));

  columnsGrid_ = AddGrid(tsDefinition_, QStringLiteral("ColumnsGrid"), QStringLiteral("Columns"),
                         {QString(), QStringLiteral("Name"), QStringLiteral("Data type"), QStringLiteral("Default value"),
                          QStringLiteral("Column type"), QStringLiteral("Extra"), QStringLiteral("Nullable"),
                          QStringLiteral("Description")});
  // The keys as grids ("Structure") and as a picture ("Diagram").
  auto* fkPages = Named(new QTabWidget(tsForeignKeys_), QStringLiteral("pcForeignKeys"));
  tsForeignKeys_->layout()->addWidget(fkPages);
  QWidget* structure = NewPage(fkPages, QStringLiteral("tsFkStructure"), QStringLiteral("Structure"));
  fkDiagram_ = new TFkDiagramPage(fkPages);
  fkPages->addTab(fkDiagram_, QStringLiteral("Diagram"));
  structure->layout()->addWidget(Named(new QLabel(QStringLiteral("Outgoing"), structure), QStringLiteral("labFkFrom")));
  fkFromGrid_ = AddGrid(structure, QStringLiteral("FkFromGrid"), QStringLiteral("Outgoing foreign keys"), FkHeader());
  structure->layout()->addWidget(Named(new QLabel(QStringLiteral("Incoming"), structure), QStringLiteral("labFkTo")));
  fkToGrid_ = AddGrid(structure, QStringLiteral("FkToGrid"), QStringLiteral("Incoming foreign keys"), FkHeader());
  indexesGrid_ = AddGrid(tsIndexes_, QStringLiteral("IndexesGrid"), QStringLiteral("Indexes"),
                         {QString(), QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Columns"),
                          QStringLiteral("Is primary"), QStringLiteral("Is unique")});
  triggersGrid_ = AddGrid(tsTriggers_, QStringLiteral("TriggersGrid"), QStringLiteral("Triggers"), {QString(), QStringLiteral("Name")});
}

TStringGridView* TTablePages::AddGrid(QWidget* page, const QString& name, const QString& spoken,
                                      const QStringList& header) {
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

TStringGrid& TTablePages::ColumnsGrid() const { return *columnsGrid_->Grid(); }
TStringGrid& TTablePages::FkFromGrid() const { return *fkFromGrid_->Grid(); }
TStringGrid& TTablePages::FkToGrid() const { return *fkToGrid_->Grid(); }
TStringGrid& TTablePages::IndexesGrid() const { return *indexesGrid_->Grid(); }
TStringGrid& TTablePages::TriggersGrid() const { return *triggersGrid_->Grid(); }

void TTablePages::SetPageCaption(QWidget* page, const QString& caption) {
  const int index = indexOf(page);
  if (index >= 0) setTabText(index, caption);
}

bool TTablePages::PageVisible(QWidget* page) const {
  const int index = indexOf(page);
  return index >= 0 && isTabVisible(index);
}

void TTablePages::SetDataVisible(bool visible) { setTabVisible(indexOf(tsData_), visible); }

void TTablePages::SetDataContent(QWidget* content) {
  content->setParent(tsData_);
  tsData_->layout()->addWidget(content);
}

void TTablePages::Fill(TDb& db, const TTable& table) {
  setTabVisible(indexOf(tsIndexes_), table.isTable());
  QString fkCaption;
  db.AssigneFkFromToGrid(table.Name, FkFromGrid(), fkCaption);
  const bool incoming = db.AssigneFkToToGrid(table.Name, FkToGrid(), fkCaption);
  fkToGrid_->setVisible(incoming);
  findChild<QLabel*>(QStringLiteral("labFkTo"))->setVisible(incoming);
  SetPageCaption(tsForeignKeys_, fkCaption);
  columnsGrid_->setVisible(db.AssigneColumnToGrid(table.Name, ColumnsGrid()));
  if (table.isTable()) SetPageCaption(tsIndexes_, db.AssigneIndexToGrid(table.Name, IndexesGrid()));
  SetPageCaption(tsTriggers_, db.AssigneTriggerToGrid(table.Name, TriggersGrid()));
}
