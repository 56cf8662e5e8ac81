// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour options in the options dialog's tree: one group node per option group, the
// options as its children.
class QTreeWidget;

// For each option of listOptColor, in order, a child named after it under the first node
// whose text is its group, that group node created at the top level when there is none.
// The child's data (Qt::UserRole) is the option's index in listOptColor.
void FillOptColorTree(QTreeWidget& tree);
