// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMainStatusBar.h"

#include "ui/WidgetNames.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

// Panels 0 to kPanelCount-2 get the fixed width; the last one is added with stretch 1 and takes
// the remaining space.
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
  labKeyLoad_ = Named(new QLabel(QStringLiteral("Loading the catalog"), this), QStringLiteral("labKeyLoad"));
  keyLoadBar_ = Named(new QProgressBar(this), QStringLiteral("pbKeyLoad"), QStringLiteral("Loading the catalog"));
  keyLoadBar_->setFixedWidth(100);
  keyLoadBar_->setMaximumHeight(14);
  keyLoadBar_->setTextVisible(false);
  btnKeyLoadCancel_ = Named(new QToolButton(this), QStringLiteral("btnKeyLoadCancel"), QStringLiteral("Cancel"));
  btnKeyLoadCancel_->setText(QStringLiteral("Cancel"));
  btnKeyLoadCancel_->setAutoRaise(true);
  // Permanent widgets sit at the bar's right end and are not hidden by temporary messages.
  addPermanentWidget(labKeyLoad_);
  addPermanentWidget(keyLoadBar_);
  addPermanentWidget(btnKeyLoadCancel_);
  // The catalog progress starts hidden until ShowKeyProgress is called.
  HideKeyProgress();
  // Cancel only emits keyLoadCancelClicked; the owner must stop the load and call HideKeyProgress.
  connect(btnKeyLoadCancel_, &QToolButton::clicked, this, &TMainStatusBar::keyLoadCancelClicked);
}

void TMainStatusBar::ShowKeyProgress(int done, int total) {
  keyLoadBar_->setRange(0, total);  // 0..0: busy without a measure
  // E.g. ShowKeyProgress(3, 10) shows 30 %.
  keyLoadBar_->setValue(done);
  labKeyLoad_->show();
  keyLoadBar_->show();
  btnKeyLoadCancel_->show();
}

void TMainStatusBar::HideKeyProgress() {
  labKeyLoad_->hide();
  keyLoadBar_->hide();
  btnKeyLoadCancel_->hide();
}

// Tests the Cancel button's own hidden flag, so the result holds even while the status bar itself
// is not on screen.
bool TMainStatusBar::KeyProgressShown() const { return !btnKeyLoadCancel_->isHidden(); }

void TMainStatusBar::SetPanel(int index, const QString& text) {
  // An index outside 0..kPanelCount-1 is ignored; Panel returns an empty string for one.
  if (index >= 0 && index < kPanelCount) panels_[index]->setText(text);
}

QString TMainStatusBar::Panel(int index) const {
  return index >= 0 && index < kPanelCount ? panels_[index]->text() : QString();
}

void TMainStatusBar::ClearPanels() {
  for (QLabel* panel : panels_) panel->clear();
}
