// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TdataForm.h"

#include "platform/Platform.h"

#include <QBoxLayout>
#include <QEvent>
#include <QVBoxLayout>

TdataForm::TdataForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dataForm"));
  setWindowTitle(QStringLiteral("Data"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
}

bool TdataForm::event(QEvent* event) {
  // Each activation refits the grids' column widths, but only when the data page has set
  // fitWidths.
  if (event->type() == QEvent::WindowActivate && fitWidths) fitWidths();
  return QDialog::event(event);
}

void TdataForm::ShowPanel(QWidget* panel, const QString& tableName) {
  if (panel == nullptr) return;
  panel_ = panel;
  // The panel's parent and its place in that parent's layout are recorded before addWidget
  // reparents it into this dialog.
  home_ = panel->parentWidget();
  homeIndex_ = -1;
  // homeIndex_ stays -1 when the origin has no layout.
  if (home_ != nullptr && home_->layout() != nullptr) homeIndex_ = home_->layout()->indexOf(panel);
  layout_->addWidget(panel);
  panel->show();
  setWindowTitle(tableName);
  setWindowState(windowState() | Qt::WindowMaximized);
  Platform().dialogs().execModal(this);
  // execModal blocks until the window closes, so the panel is back home before ShowPanel returns.
  RestorePanel();
}

void TdataForm::RestorePanel() {
  if (panel_.isNull()) return;
  QWidget* panel = panel_;
  // panel_ is cleared first, so a second call, for example after an earlier RestorePanel, returns
  // at once.
  panel_.clear();
  layout_->removeWidget(panel);
  if (home_.isNull()) {
    // If the original parent is gone, the panel becomes a widget without a parent.
    panel->setParent(nullptr);
    return;
  }
  panel->setParent(home_);
  // In a box layout the panel goes back at its old index with stretch 1; an index of -1 appends it
  // at the end.
  if (auto* box = qobject_cast<QBoxLayout*>(home_->layout()))
    box->insertWidget(homeIndex_, panel, 1);
  else if (home_->layout() != nullptr)
    home_->layout()->addWidget(panel);
  panel->show();
  // Restoring while the window is still shown also closes it.
  if (isVisible()) accept();
}
