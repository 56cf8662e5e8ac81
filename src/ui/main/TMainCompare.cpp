// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Compare": the database comparer loads each side through the window's
// own database selection.
#include "ui/main/TMain.h"

#include "maintenance/widgets/TCompare.h"
#include "ui/main/TConnectionPanel.h"

void TMain::InstallCompare() {
  panel_->SetCommand(TConnectionPanel::TCommand::Compare, [this] {
    TCompare* compare = Comparer();
    compare->show();
    compare->raise();
    compare->activateWindow();
  });
}

TCompare* TMain::Comparer() {
  // Made on first use: start-up does not build a window most sessions never open.
  if (compare_ == nullptr) compare_ = new TCompare(*list_, [this](int row) { SelectConnectionRow(row); }, this);
  return compare_;
}
