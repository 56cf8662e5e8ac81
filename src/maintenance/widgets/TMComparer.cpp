// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/widgets/TMComparer.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "maintenance/LineCompare.h"
#include "maintenance/LineNavigation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Pixel width of each line-number column, and the smallest width a text column may get.
constexpr int kNumberWidth = 40;
// Pixel gap between a drawn text and the cell's top-left corner.
constexpr int kTextInset = 2;

// The hourglass for a scope.
class TWaitCursor {
public:
  // The constructor sets the override cursor and the destructor restores it. Copying is deleted so
  // each set is restored exactly once.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};
} // namespace

// A toolbar sits above a grid of four columns (number, text, number, text) that starts with one
// row.
TMComparer::TMComparer(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MComparer"));
  setWindowTitle(QStringLiteral("Comparer"));
  setWindowState(Qt::WindowMaximized);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("tbComparer"));
  toolBar_->setAccessibleName(QStringLiteral("Comparer tools"));
  actNext_ = toolBar_->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Next difference"));
  actNext_->setObjectName(QStringLiteral("actNextDifference"));
  actPrevious_ = toolBar_->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Previous difference"));
  actPrevious_->setObjectName(QStringLiteral("actPreviousDifference"));
  cbHideWhitespace_ = new QCheckBox(QStringLiteral("Hide whitespace"), toolBar_);
  cbHideWhitespace_->setObjectName(QStringLiteral("cbHideWhitespace"));
  toolBar_->addWidget(cbHideWhitespace_);
  layout->addWidget(toolBar_);
  SG_ = new TStringGridView(nullptr, this);
  SG_->SetName(QStringLiteral("SG"), QStringLiteral("Compared lines"));
  SG_->SetRowSelect(true);
  Grid().SetSize(4, 1);
  layout->addWidget(SG_);
  // Draws only non-fixed, non-selected text cells whose row gets a colour from LineRowColor under
  // the current whitespace setting. Returning false leaves a cell to the view's normal drawing.
  SG_->SetDrawCellHook([this](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    if (state.Fixed || state.Selected || (col != kLineLeftTextCol && col != kLineRightTextCol)) return false;
    const std::optional<QColor> color = LineRowColor(Grid(), row, HidesWhitespace());
    if (!color) return false;
    painter.fillRect(rect, *color);
    painter.setPen(Qt::black);
    painter.drawText(rect.adjusted(kTextInset, kTextInset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     Grid().Cell(col, row));
    return true;
  });
  connect(actNext_, &QAction::triggered, this, &TMComparer::NextDifference);
  connect(actPrevious_, &QAction::triggered, this, &TMComparer::PreviousDifference);
  // Toggling the whitespace option only repaints, because colours are worked out at draw time.
  // differenceRow_ is not changed.
  connect(cbHideWhitespace_, &QCheckBox::toggled, SG_->viewport(), qOverload<>(&QWidget::update));
  resize(900, 600);
  FitColumns();
}

TStringGrid& TMComparer::Grid() const { return *SG_->Grid(); }

bool TMComparer::HidesWhitespace() const { return cbHideWhitespace_->isChecked(); }

// The grid is hidden while it fills, under a wait cursor. differenceRow_ goes back to 0 so
// stepping starts afresh. Row 1 becomes current when it exists, and a first difference is sought
// only when there are more than three rows.
void TMComparer::LoadStringLists(const QString& leftName, const QStringList& left, const QStringList& right,
                                 const QString& rightName) {
  const TWaitCursor wait;
  SG_->hide();
  LoadLineComparison(Grid(), leftName, left, right, rightName);
  FitColumns();
  SG_->show();
  differenceRow_ = 0;
  if (Grid().RowCount() > 1) Grid().SetCurrent(kLineLeftTextCol, 1);
  if (Grid().RowCount() > 3) ShowDifference(FirstDifference(Grid(), HidesWhitespace()));
}

void TMComparer::NextDifference() { ShowDifference(::NextDifference(Grid(), differenceRow_, HidesWhitespace())); }

void TMComparer::PreviousDifference() {
  ShowDifference(::PreviousDifference(Grid(), differenceRow_, HidesWhitespace()));
}

// A row below 1 is ignored and leaves differenceRow_ and the view unchanged; otherwise
// DifferenceTopRow's row becomes current and scrolls to the top.
void TMComparer::ShowDifference(int row) {
  if (row < 1) return;
  differenceRow_ = row;
  const int top = DifferenceTopRow(row);
  Grid().SetCurrent(kLineLeftTextCol, top);
  SG_->SetTopRow(top);
}

// The base class handles the resize first, so FitColumns reads the new width().
void TMComparer::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitColumns();
}

// Each text column gets half the width less 70, but never less than kNumberWidth. At 900 pixels
// that is 380, for 40+380+40+380 = 840; any width below 220 gives 40.
void TMComparer::FitColumns() {
  const int text = std::max(width() / 2 - 70, kNumberWidth);
  const int widths[] = {kNumberWidth, text, kNumberWidth, text};
  for (int col = 0; col < 4; ++col) Grid().SetColWidth(col, widths[col]);
}
