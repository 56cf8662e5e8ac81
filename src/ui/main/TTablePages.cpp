#include "ui/main/TTablePages.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "maintenance/BackupIndex.h"
#include "ui/WidgetNames.h"
#include "ui/main/GridCopy.h"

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
  tsBackups_ = NewPage(this, QStringLiteral("tsBackups"), QStringLiteral("Backups"));
  tsData_ = NewPage(this, QStringLiteral("tsData"), QStringLiteral("Data"));

  columnsGrid_ = AddGrid(tsDefinition_, QStringLiteral("ColumnsGrid"), QStringLiteral("Columns"),
                         {QString(), QStringLiteral("Name"), QStringLiteral("Data type"), QStringLiteral("Default value"),
                          QStringLiteral("Column type"), QStringLiteral("Extra"), QStringLiteral("Nullable"),
                          QStringLiteral("Description")});
  tsForeignKeys_->layout()->addWidget(Named(new QLabel(QStringLiteral("Outgoing"), tsForeignKeys_),
                                            QStringLiteral("labFkFrom")));
  fkFromGrid_ = AddGrid(tsForeignKeys_, QStringLiteral("FkFromGrid"), QStringLiteral("Outgoing foreign keys"), FkHeader());
  tsForeignKeys_->layout()->addWidget(Named(new QLabel(QStringLiteral("Incoming"), tsForeignKeys_),
                                            QStringLiteral("labFkTo")));
  fkToGrid_ = AddGrid(tsForeignKeys_, QStringLiteral("FkToGrid"), QStringLiteral("Incoming foreign keys"), FkHeader());
  indexesGrid_ = AddGrid(tsIndexes_, QStringLiteral("IndexesGrid"), QStringLiteral("Indexes"),
                         {QString(), QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Columns"),
                          QStringLiteral("Is primary"), QStringLiteral("Is unique")});
  triggersGrid_ = AddGrid(tsTriggers_, QStringLiteral("TriggersGrid"), QStringLiteral("Triggers"), {QString(), QStringLiteral("Name")});
  backupsGrid_ = AddGrid(tsBackups_, QStringLiteral("BackupsGrid"), QStringLiteral("Backups"),
                         {QString(), QStringLiteral("Date"), QStringLiteral("Size"), QStringLiteral("Checksum")});
  BackupsGrid().SetColWidth(1, 90);   // "yyyy MM dd"
  BackupsGrid().SetColWidth(2, 80);
  BackupsGrid().SetColWidth(3, 110);  // a 32-bit checksum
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
TStringGrid& TTablePages::BackupsGrid() const { return *backupsGrid_->Grid(); }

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

void TTablePages::FillBackups(TDb& db, const TTable& table, const QString& backupDir) {
  const bool shown = table.isTable() || (table.isView() && db.isMySql());
  setTabVisible(indexOf(tsBackups_), shown);
  if (shown) AssigneBackupsToGrid(db, backupDir, table.Name, BackupsGrid());
}
