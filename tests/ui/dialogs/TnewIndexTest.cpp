// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TnewIndex.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

// The button follows the checked items: enabled from the first check, disabled again once the last
// is cleared. CheckedColumns returns the checked texts in list order, spaces kept.
TEST(TnewIndexTest, AddIndexIsEnabledExactlyWhileAColumnIsChecked) {
  TnewIndex dialog;
  dialog.SetColumns({QStringLiteral("id"), QStringLiteral("order id"), QStringLiteral("note")});
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New index"));
  EXPECT_FALSE(dialog.btnAddIndex->isEnabled());
  dialog.columns->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog.btnAddIndex->isEnabled());
  dialog.columns->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(dialog.CheckedColumns(), (QStringList{QStringLiteral("order id"), QStringLiteral("note")}));
  dialog.columns->item(1)->setCheckState(Qt::Unchecked);
  dialog.columns->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(dialog.btnAddIndex->isEnabled());
  // Shown again for another table: nothing checked, disabled.
  dialog.columns->item(0)->setCheckState(Qt::Checked);
  // Item 0 is left checked just before this call, yet the button ends up disabled, so replacing
  // the columns resets it.
  dialog.SetColumns({QStringLiteral("a")});
  EXPECT_FALSE(dialog.btnAddIndex->isEnabled());
}
