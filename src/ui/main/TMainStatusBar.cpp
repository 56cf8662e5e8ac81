// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMainStatusBar.h"

#include "ui/WidgetNames.h"

#include <QLabel>

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
  Named(this, QStringLiteral("StatusBar"));
  setSizeGripEnabled(false);
  for (int i = 0; i < kPanelCount; ++i) {
    panels_[i] = Named(new QLabel(this), QStringLiteral("StatusBarPanel%1").arg(i));
    if (i < kPanelCount - 1) {
      panels_[i]->setFixedWidth(kPanelWidth);
      addWidget(panels_[i]);
    } else {
      addWidget(panels_[i], 1);
    }
  }
}

void TMainStatusBar::SetPanel(int index, const QString& text) {
  if (index >= 0 && index < kPanelCount) panels_[index]->setText(text);
}

QString TMainStatusBar::Panel(int index) const {
  return index >= 0 && index < kPanelCount ? panels_[index]->text() : QString();
}

void TMainStatusBar::ClearPanels() {
  for (QLabel* panel : panels_) panel->clear();
}
