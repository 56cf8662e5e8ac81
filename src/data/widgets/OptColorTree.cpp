// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/OptColorTree.h"

#include "data/TOptColor.h"

#include <QTreeWidget>

namespace {
QTreeWidgetItem* FindNode(QTreeWidget& tree, const QString& text) {
  // The search covers every level of the tree and takes the first exact match.
  const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}
} // namespace

void FillOptColorTree(QTreeWidget& tree) {
  for (size_t i = 0; i < listOptColor.size(); ++i) {
    const TOptColor& option = *listOptColor[i];
    QTreeWidgetItem* group = FindNode(tree, option.Parent);
    if (group == nullptr) group = new QTreeWidgetItem(&tree, QStringList{option.Parent});
    auto* child = new QTreeWidgetItem(group, QStringList{option.Name});
    // The stored index leads from a selected child back to its entry in listOptColor.
    child->setData(0, Qt::UserRole, static_cast<int>(i));
  }
}
