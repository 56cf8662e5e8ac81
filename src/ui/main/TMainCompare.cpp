// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Compare": the database comparer loads each side through the window's
// own database selection.
#include "ui/main/TMain.h"

#include "maintenance/widgets/TCompare.h"
#include "ui/main/TConnectionPanel.h"

void TMain::InstallCompare() {
  compare_ = new TCompare(*list_, [this](int row) { SelectConnectionRow(row); }, this);
  panel_->SetCommand(TConnectionPanel::TCommand::Compare, [this] {
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
  });
}
