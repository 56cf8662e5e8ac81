#include "ui/main/TFunctionsPage.h"

#include "catalog/TDb.h"
#include "catalog/selection/RoutineFilter.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/WidgetNames.h"
#include "ui/main/GridCopy.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
constexpr int kNameCol = 1;
constexpr int kTypeCol = 2;
constexpr int kListWidth = 300;
} // namespace

TFunctionsPage::TFunctionsPage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsFunctions"));
  auto* left = Named(new QWidget(this), QStringLiteral("pnlFunctions"));
  edtSearchFunction_ = Named(new QLineEdit(left), QStringLiteral("edtSearchFunction"), QStringLiteral("Search functions and procedures"));
  edtSearchFunction_->setPlaceholderText(QStringLiteral("type text to search..."));
  edtSearchFunction_->setClearButtonEnabled(true);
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
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(edtSearchFunction_);
  leftLayout->addWidget(FunctionsGrid_, 1);

  pnlEditor_ = Named(new QWidget(this), QStringLiteral("pnlFunctionEditor"));
  SqlFunction_ = new TsqlMemo2(pnlEditor_, false);
  Named(SqlFunction_, QStringLiteral("SqlFunction"), QStringLiteral("Routine definition"));
  SqlFunction_->setReadOnly(true);
  btnReload_ = Named(new QPushButton(QStringLiteral("Reload"), pnlEditor_), QStringLiteral("btnReloadFunction"));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btnReload_);
  auto* editorLayout = new QVBoxLayout(pnlEditor_);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->addWidget(SqlFunction_, 1);
  editorLayout->addLayout(buttons);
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
    if (!filling_) emit functionSelected();
  });
  connect(btnReload_, &QPushButton::clicked, this, [this] { emit functionSelected(); });
  connect(edtSearchFunction_, &QLineEdit::textChanged, this, [this] {
    const int found = Filter();
    // Blanks around a text that finds nothing are dropped (which searches again).
    const QString text = edtSearchFunction_->text();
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
  grid.SetRowCount(2);
  grid.ClearRow(1);
  grid.SetRowHeight(1, grid.DefaultRowHeight());
  grid.SetCurrent(kNameCol, 1);
  grid.EndUpdate();
  filling_ = false;
  loaded_ = false;
  count_ = 0;
  found_ = 0;
  ShowDefinition(nullptr, QString());
}

void TFunctionsPage::ShowNoList() {
  Clear();
  FunctionsGrid_->hide();
}

QStringList TFunctionsPage::Load(TDb& db) {
  Clear();
  const TFunctionList* list = db.GetFunctions();
  if (list == nullptr) {
    ShowNoList();
    return {};
  }
  {
    const QSignalBlocker quiet(edtSearchFunction_);
    edtSearchFunction_->clear();
  }
  FunctionsGrid_->setVisible(!list->empty());
  QStringList names;
  TStringGrid& grid = Grid();
  filling_ = true;
  grid.BeginUpdate();
  if (!list->empty()) {
    grid.SetRowCount(1 + static_cast<int>(list->size()));
    int row = 1;
    for (const auto& fnc : *list) {
      grid.SetRowCells(row++, {QString(), fnc->Name, fnc->FncType});
      names << fnc->Name;
    }
  }
  grid.SetCurrent(kNameCol, 1);
  grid.EndUpdate();
  filling_ = false;
  loaded_ = true;
  count_ = static_cast<int>(list->size());
  Filter();
  return names;
}

int TFunctionsPage::Filter() {
  found_ = loaded_ && count_ > 0 ? FilterRoutineRows(Grid(), kNameCol, edtSearchFunction_->text()) : 0;
  return found_;
}

TFunction* TFunctionsPage::SelectedFunction(TDb* db) const {
  if (!loaded_ || !db || !db->functions) return nullptr;
  const TStringGrid& grid = Grid();
  const int row = grid.CurrentRow();
  if (row < 1 || row > static_cast<int>(db->functions->size()) || !grid.RowVisible(row)) return nullptr;
  TFunction* fnc = db->functions->at(static_cast<size_t>(row - 1)).get();
  return grid.Cell(kNameCol, row) == fnc->Name ? fnc : nullptr;
}

void TFunctionsPage::ShowDefinition(const TFunction* function, const QString& definition) {
  pnlEditor_->setVisible(function != nullptr);
  // The editor is read-only for the user; the text is put in from here.
  SqlFunction_->setReadOnly(false);
  SqlFunction_->Assigne(function ? definition.trimmed() : QString());
  SqlFunction_->setReadOnly(true);
}
