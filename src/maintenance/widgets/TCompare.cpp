// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/widgets/TCompare.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/GridOps.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "maintenance/CompareRows.h"
#include "maintenance/LineCompare.h"
#include "maintenance/widgets/TMComparer.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The name column's width is reapplied after each comparison.
constexpr int kNameWidth = 200;
const QColor kNotFoundGrey(0xD3, 0xD3, 0xD3);

// A widget's painting held for a scope.
class TPaintingHeld {
public:
  // The previous updates state is saved and restored rather than forcing updates on, so a hold
  // nested inside another one unwinds correctly.
  explicit TPaintingHeld(QWidget* widget) : widget_(widget), was_(widget->updatesEnabled()) {
    widget_->setUpdatesEnabled(false);
  }
  ~TPaintingHeld() { widget_->setUpdatesEnabled(was_); }
  TPaintingHeld(const TPaintingHeld&) = delete;
  TPaintingHeld& operator=(const TPaintingHeld&) = delete;

private:
  QWidget* widget_;
  bool was_;
};

// The size cells: numbers as size texts, "not found" on grey.
bool DrawSizeCell(const TStringGridView& view, QPainter& painter, const QRect& rect, int col, int row,
                  const TCellDrawState& state) {
  // Returning false leaves fixed cells and the other columns to the grid's default drawing.
  if (state.Fixed || (col != kCmpSize1Col && col != kCmpSize2Col)) return false;
  const QString cell = view.Grid()->Cell(col, row);
  const QPalette& palette = view.palette();
  QColor background = palette.color(QPalette::Base);
  if (cell == kCmpNotFound) background = kNotFoundGrey;
  // Selection takes precedence over the "not found" grey.
  if (state.Selected) background = palette.color(QPalette::Highlight);
  painter.fillRect(rect, background);
  painter.setPen(palette.color(state.Selected ? QPalette::HighlightedText : QPalette::Text));
  // Two pixels of padding are kept on each side of the right-aligned text.
  painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   SizeCellText(cell));
  return true;
}
} // namespace

TCompare::TCompare(TConnectionList& list, TDatabaseCompare::TSelectRow selectRow, QWidget* parent)
    : QDialog(parent), list_(list), compare_(list, std::move(selectRow)) {
  setObjectName(QStringLiteral("compareForm"));
  setWindowTitle(QStringLiteral("Compare"));
  lblCompare_ = new QLabel(QStringLiteral("Compare databases:"), this);
  lblCompare_->setObjectName(QStringLiteral("lblCompare"));
  cbDb1_ = new QComboBox(this);
  cbDb1_->setObjectName(QStringLiteral("cbDb1"));
  cbDb1_->setAccessibleName(QStringLiteral("First database"));
  cbDb2_ = new QComboBox(this);
  cbDb2_->setObjectName(QStringLiteral("cbDb2"));
  cbDb2_->setAccessibleName(QStringLiteral("Second database"));
  cbStructure_ = new QCheckBox(QStringLiteral("compare structure"), this);
  cbStructure_->setObjectName(QStringLiteral("cbStructure"));
  btnCopy_ = new QPushButton(QStringLiteral("Copy"), this);
  btnCopy_->setObjectName(QStringLiteral("btnCopy"));
  btnCopy_->setAutoDefault(false);
  // The grid stays hidden until a comparison fills it.
  TablesGrid_ = new TStringGridView(nullptr, this);
  TablesGrid_->SetName(QStringLiteral("TablesGrid"), QStringLiteral("Compared tables"));
  TablesGrid_->SetRowSelect(true);
  TablesGrid_->hide();
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1_->setAccessibleName(QStringLiteral("Tables"));
  ProgressBar1_->hide();
  // One comparer dialog is created with this window and reused for every double-click.
  comparer_ = new TMComparer(this);

  auto* top = new QHBoxLayout;
  top->addWidget(lblCompare_);
  top->addWidget(cbDb1_, 1);
  top->addWidget(cbDb2_, 1);
  top->addWidget(cbStructure_);
  top->addWidget(btnCopy_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(TablesGrid_, 1);
  layout->addStretch();  // keeps the lists at the top while the grid is hidden
  layout->addWidget(ProgressBar1_);
  resize(760, 520);

  TablesGrid_->SetDrawCellHook([this](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    return DrawSizeCell(*TablesGrid_, painter, rect, col, row, state);
  });
  // activated and clicked fire only on user action. The programmatic setCurrentIndex calls in
  // FormShow therefore never start a comparison.
  connect(cbDb1_, &QComboBox::activated, this, &TCompare::RefreshTables);
  connect(cbDb2_, &QComboBox::activated, this, &TCompare::RefreshTables);
  connect(cbStructure_, &QCheckBox::clicked, this, &TCompare::RefreshTables);
  connect(btnCopy_, &QPushButton::clicked, this, &TCompare::btnCopyClick);
  connect(TablesGrid_, &TStringGridView::cellDoubleClicked, this, [this](int, int row) { TablesGridDblClick(row); });
  connect(TablesGrid_, &TStringGridView::headerClicked, this, &TCompare::TablesGridHeaderClick);
}

TCompare::~TCompare() = default;

TStringGrid& TCompare::TablesGrid() const { return *TablesGrid_->Grid(); }

void TCompare::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example restoring a minimised window.
  // Only a show by the program refills the lists, so a restore keeps the user's choices.
  if (!event->spontaneous()) FormShow();
}

void TCompare::FormShow() {
  QStringList names;
  // Row 0 is the header, so combo index i maps to grid row i+1. A row with no database adds an
  // empty name to keep that mapping.
  for (int row = 1; row < list_.Grid().RowCount(); ++row) {
    const TDb* db = list_.GetDbByRow(row);
    names << (db ? db->name : QString());
  }
  const TDb* selected = list_.GetSelectedDb();
  cbDb1_->clear();
  cbDb1_->addItems(names);
  // RowOfId gives a grid row, and minus one turns it into the combo index; with no selection the
  // index is -1, which shows no item.
  cbDb1_->setCurrentIndex(selected ? list_.RowOfId(selected->id) - 1 : -1);
  cbDb2_->clear();
  cbDb2_->addItems(names);
  // The second list starts empty, so no comparison runs until the user picks both databases.
  cbDb2_->setCurrentIndex(-1);
  TablesGrid_->hide();
}

void TCompare::RefreshTables() {
  const int index1 = cbDb1_->currentIndex();
  const int index2 = cbDb2_->currentIndex();
  // Both databases must be chosen; otherwise the grid is left as it is.
  if (index1 < 0 || index2 < 0) return;
  TStringGrid& grid = TablesGrid();
  TablesGrid_->hide();
  ProgressBar1_->setValue(0);
  ProgressBar1_->show();
  TCompareProgress progress;
  progress.tablesCounted = [this](int count) {
    ProgressBar1_->setMaximum(count);
    ProgressBar1_->setValue(0);
  };
  progress.tableDone = [this] {
    ProgressBar1_->setValue(ProgressBar1_->value() + 1);
    // User input is left out, so the bar repaints during the comparison but clicks cannot start a
    // second comparison midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  {
    // The held painting and BeginUpdate end with this block, so the grid is repainted once, before
    // it is shown again.
    const TPaintingHeld held(TablesGrid_);
    grid.BeginUpdate();
    compare_.Compare(index1, index2, cbStructure_->isChecked(), grid, progress);
    grid.SetColWidth(kCmpNameCol, kNameWidth);
    grid.EndUpdate();
  }
  ProgressBar1_->hide();
  TablesGrid_->show();
}

void TCompare::btnCopyClick() {
  Platform().clipboard().setText(PoleAsString(TablesGrid()));
  DlgSprava(QStringLiteral("Tables has been Copied to Clipboard."));
}

void TCompare::TablesGridDblClick(int row) {
  // Only data rows whose structure column reads kCmpDifference open the script comparison.
  if (row < 1 || TablesGrid().Cell(kCmpStructureCol, row) != kCmpDifference) return;
  const int index1 = cbDb1_->currentIndex();
  const int index2 = cbDb2_->currentIndex();
  QString script1;
  QString script2;
  // If either script cannot be loaded, no comparer is shown.
  if (!compare_.LoadScripts(index1, index2, TablesGrid().Cell(kCmpNameCol, row), script1, script2)) return;
  // Whitespace is hidden each time, whatever the user set in the previous comparison.
  comparer_->HideWhitespace()->setChecked(true);
  comparer_->LoadStringLists(compare_.NameAt(index1), ComparerLines(script1), ComparerLines(script2),
                             compare_.NameAt(index2));
  Platform().dialogs().execModal(comparer_);
}

void TCompare::TablesGridHeaderClick(int col) { SortCompareGrid(TablesGrid(), col); }
