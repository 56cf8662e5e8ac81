// SPDX-License-Identifier: GPL-3.0-or-later
#include "DepFakeSource.h"

#include "catalog/dependencies/DepFolderWalk.h"
#include "catalog/dependencies/DepMasks.h"
#include "catalog/dependencies/DepNode.h"

// A folder listing counts as a question, just like a catalog answer, and reads the real disk
// through DepListFolder. The masks are parsed again on each call, and the shared stop flag is
// passed so a test can stop the walk.
TDepFolder TDepFakeSource::Folder(const QString& path, const QString& word) {
  ++questions;
  return DepListFolder(path, word, TDepMasks(masks), stop);
}

QStringList DepTexts(const TDepNode& node) {
  QStringList texts;
  for (int i = 0; i < node.ChildCount(); ++i) texts << node.Child(i)->text;
  return texts;
}

TDepNode* DepChild(TDepNode& node, const QString& text) {
  for (int i = 0; i < node.ChildCount(); ++i)
    if (node.Child(i)->text == text) return node.Child(i);
  return nullptr;
}
