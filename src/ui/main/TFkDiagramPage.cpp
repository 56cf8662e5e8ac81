// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TFkDiagramPage.h"

#include "catalog/diagram/FkDiagramPainter.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFkDiagramImage::TFkDiagramImage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("FkDiagram2"), QStringLiteral("Foreign key diagram"));
  // Mouse tracking makes mouseMoveEvent fire without a button held, so the page can switch to the
  // pointing-hand cursor while the mouse merely hovers over a drawn table.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(1, 1);
}

void TFkDiagramImage::SetImage(const QImage& image) {
  // The image is only stored here; update() schedules the repaint in which paintEvent draws it.
  image_ = image;
  update();
}

void TFkDiagramImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  // The background fill covers whatever the image does not reach, such as the new strip after the
  // widget grows before the next drawing; with a null image only the background shows.
  p.fillRect(rect(), FkDiagramColors::Background);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void TFkDiagramImage::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event->position().toPoint()); }

void TFkDiagramImage::mousePressEvent(QMouseEvent* event) { emit mousePressed(event->position().toPoint()); }

namespace {
// The text doubles as the tooltip, and the icon comes from the parent's style, so the buttons
// follow the current style.
QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& text, QStyle::StandardPixmap icon) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(text);
  button->setToolTip(text);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  return button;
}
}  // namespace

TFkDiagramPage::TFkDiagramPage(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsFkDiagram"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FkDiagram2_ = new TFkDiagramImage(this);
  layout->addWidget(FkDiagram2_);

  // The tool bar lies over the picture's top right corner.
  auto* bar = bar_ = Named(new QWidget(FkDiagram2_), QStringLiteral("FkDiagramToolBar"));
  // The fixed width equals ToolBarWidth, which is what lets PlaceToolBar compute the bar's left
  // edge from the picture's width alone.
  bar->setFixedWidth(TFkDiagramGeometry::ToolBarWidth);
  auto* buttons = new QHBoxLayout(bar);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  ToolButton17_ = ToolButton(bar, QStringLiteral("ToolButton17"), QStringLiteral("Refresh"), QStyle::SP_BrowserReload);
  ToolButton15_ = ToolButton(bar, QStringLiteral("ToolButton15"), QStringLiteral("Dependency tree"), QStyle::SP_FileDialogDetailedView);
  ToolButton18_ = ToolButton(bar, QStringLiteral("ToolButton18"), QStringLiteral("Copy"), QStyle::SP_DialogSaveButton);
  // The dependency tree button stays hidden until SetDependencyTree gives it a command.
  ToolButton15_->hide();
  buttons->addWidget(ToolButton17_);
  buttons->addWidget(ToolButton15_);
  buttons->addWidget(ToolButton18_);
  buttons->addStretch();

  // Refresh draws the stored input again, so the layout is recomputed at the picture's current
  // size.
  connect(ToolButton17_, &QToolButton::clicked, this, [this] { PaintFkDiagram2(input_); });
  // Copy puts the last drawn image on the clipboard; before any drawing that image is null.
  connect(ToolButton18_, &QToolButton::clicked, this, [this] { Platform().clipboard().setImage(Image()); });
  connect(ToolButton15_, &QToolButton::clicked, this, [this] {
    if (dependencyTree_) dependencyTree_();
  });
  connect(FkDiagram2_, &TFkDiagramImage::mouseMoved, this, &TFkDiagramPage::OnMouseMoved);
  connect(FkDiagram2_, &TFkDiagramImage::mousePressed, this, &TFkDiagramPage::OnMousePressed);
}

const QImage& TFkDiagramPage::Image() const { return FkDiagram2_->Image(); }

void TFkDiagramPage::SetDependencyTree(const std::function<void()>& run) {
  dependencyTree_ = run;
  // An empty function hides the button again.
  ToolButton15_->setVisible(static_cast<bool>(run));
}

void TFkDiagramPage::PaintFkDiagram2(const TFkDiagramInput& input) {
  input_ = input;
  // The input is always kept, so Refresh and a later showing use it; while the page is hidden only
  // pending_ is set, and showEvent does the drawing.
  pending_ = !isVisible();
  if (!pending_) Draw();
}

void TFkDiagramPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page gets its real size from the layouts that showing it set off.
  if (pending_)
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The queued call runs after the showing's layouts have settled, and it checks again
          // because the page may have been hidden, or already drawn by a PaintFkDiagram2 call that
          // cleared pending_, in the meantime.
          if (!pending_ || !isVisible()) return;
          pending_ = false;
          Draw();
        },
        Qt::QueuedConnection);
}

void TFkDiagramPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceToolBar();  // the picture itself waits for the next drawing
}

void TFkDiagramPage::PlaceToolBar() {
  bar_->adjustSize();
  // The bar sits 4 px in from the top and right edges: with an 800 px wide picture its left edge
  // is at 800 - ToolBarWidth - 4.
  bar_->move(FkDiagram2_->width() - TFkDiagramGeometry::ToolBarWidth - 4, 4);
}

void TFkDiagramPage::Draw() {
  PlaceToolBar();
  // geometry_ holds the areas that the mouse handlers hit-test, and they stay those of this
  // drawing until the next one.
  geometry_ = FkDiagramLayout(input_, FkDiagram2_->width(), FkDiagram2_->height());
  FkDiagram2_->SetImage(PaintFkDiagram(geometry_));
  // The areas under the mouse may have changed, so the cursor is reset; the next mouse move sets
  // the hand again if needed.
  FkDiagram2_->unsetCursor();
}

void TFkDiagramPage::OnMouseMoved(QPoint at) {
  if (geometry_.AreaAt(at.x(), at.y()) != nullptr)
    FkDiagram2_->setCursor(Qt::PointingHandCursor);
  else
    FkDiagram2_->unsetCursor();
}

void TFkDiagramPage::OnMousePressed(QPoint at) {
  const TArea* area = geometry_.AreaAt(at.x(), at.y());
  if (area == nullptr) return;
  const QString table = area->table;  // the drawing that follows replaces the areas
  emit tableClicked(table);
}
