// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/widgets/TLogView.h"

#include "platform/Platform.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kOpenPanelHeight = TLog::kOpenPanelHeight;
}

TLogView::TLogView(TLog& log, QWidget* parent) : TStringGridView(&log, parent), log_(&log) {
  SetName(QStringLiteral("log"), QStringLiteral("Activity log"));
  SetRowSelect(true);
  SetDrawCellHook([this](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    if (col != 1 || state.Fixed) return false;
    const QColor background = state.Selected ? palette().color(QPalette::Highlight).lighter(170)
                                             : palette().color(QPalette::Base);
    DrawEntryCell(painter, rect, log_->Cell(col, row), background);
    return true;
  });
  connect(log_, &TLog::visibilityChanged, this, &TLogView::onVisibilityChanged);
  connect(log_, &TLog::entryAdded, this, &TLogView::onEntryAdded);
  popup_ = CreateCopyMenu(this);
  refresh_.setSingleShot(true);
  refresh_.setInterval(0);
  connect(&refresh_, &QTimer::timeout, this, [this] { Refresh(false); });
  lastRefreshMs_ = Platform().clock().monotonicMs();
  setVisible(log_->Visible());
}

void TLogView::DrawEntryCell(QPainter& painter, const QRect& rect, const QString& text, const QColor& background) {
  painter.fillRect(rect, background);
  painter.setPen(LogEntryColor(text));
  const QRect textRect = rect.adjusted(6, 1, 0, 0);
  // Drawn as plain text: "&" is no mnemonic here.
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, LogDrawnText(text));
}

void TLogView::AppendToForm(QWidget* panel, QMenu* popup) {
  panel_ = panel;
  setParent(panel);
  auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
  if (!layout) {
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(this);
  if (popup) popup_ = popup;
  setVisible(log_->Visible());
}

QMenu* TLogView::CreateCopyMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("logPopup"));
  QAction* copy = menu->addAction(QStringLiteral("Copy"));
  copy->setObjectName(QStringLiteral("logCopy"));
  copy->setShortcut(QKeySequence(QKeySequence::Copy));
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QAction::triggered, this, [this] { log_->CopyCurrent(); });
  addAction(copy);
  return menu;
}

void TLogView::resizeEvent(QResizeEvent* event) {
  TStringGridView::resizeEvent(event);
  log_->SetColWidth(1, qMax(1, width() - log_->ColWidth(0) - kColumnMargin));
}

void TLogView::contextMenuEvent(QContextMenuEvent* event) {
  if (popup_) popup_->popup(event->globalPos());
}

void TLogView::onVisibilityChanged(bool visible) {
  setVisible(visible);
  if (!visible || !panel_) return;
  // The panel around the log panel opens to its working height.
  QWidget* outer = panel_->parentWidget() ? panel_->parentWidget() : panel_;
  outer->resize(outer->width(), kOpenPanelHeight);
}

void TLogView::onEntryAdded(int row) {
  Q_UNUSED(row);
  if (!isVisible()) return;
  // A loop of statements adds entries far faster than they can be drawn: the entries of one
  // turn of the event loop are drawn once. The log is read while work goes on, so a loop
  // that keeps the event loop waiting still sees its newest line every kRefreshMs.
  if (Platform().clock().monotonicMs() - lastRefreshMs_ >= kRefreshMs) {
    refresh_.stop();
    Refresh(true);
  } else if (!refresh_.isActive()) {
    refresh_.start();
  }
}

void TLogView::Refresh(bool now) {
  lastRefreshMs_ = Platform().clock().monotonicMs();
  if (!isVisible()) return;
  scrollToBottom();
  if (now)
    repaint();
  else
    viewport()->update();
}
