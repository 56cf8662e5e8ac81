// SPDX-License-Identifier: GPL-3.0-or-later
// The colour options in the options dialog's tree.
#include "data/widgets/OptColorTree.h"

#include "data/TOptColor.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
TEST(OptColorTreeTest, GroupsCreatedOnceWithTheOptionsInOrder) {
  TOptColor::Init();
  QTreeWidget tree;
  // A group whose caption matches an existing top-level item is reused, not added a second time.
  // The tree therefore ends with two top-level items, and the existing item stays first.
  new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Data (background)")});  // an existing group is used
  FillOptColorTree(tree);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  const QTreeWidgetItem* background = tree.topLevelItem(0);
  const QTreeWidgetItem* text = tree.topLevelItem(1);
  EXPECT_EQ(text->text(0), QStringLiteral("Data (text)"));
  // The text group gets three options; the first and the last are checked by caption.
  ASSERT_EQ(text->childCount(), 3);
  EXPECT_EQ(text->child(0)->text(0), QStringLiteral("Number"));
  EXPECT_EQ(text->child(2)->text(0), QStringLiteral("Text"));
  ASSERT_EQ(background->childCount(), 2);
  EXPECT_EQ(background->child(0)->text(0), QStringLiteral("Selected row"));
  EXPECT_EQ(background->child(1)->text(0), QStringLiteral("Same value"));
  // Each option item stores an integer under Qt::UserRole; "Same value" stores 4.
  EXPECT_EQ(background->child(1)->data(0, Qt::UserRole).toInt(), 4);
}
} // namespace
