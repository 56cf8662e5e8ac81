// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepXml.h"

#include "catalog/dependencies/DepTree.h"
#include "foundation/text/StrUtils.h"

#include <QXmlStreamWriter>

namespace {
// Writes the node's element, then recurses into each child that is not cut. A cut child is skipped
// together with its whole subtree, even when some of its descendants are not cut.
void WriteNode(QXmlStreamWriter& xml, const TDepNode& node) {
  xml.writeStartElement(toAscii(node.text));
  for (int i = 0; i < node.ChildCount(); ++i)
    if (!node.Child(i)->cut) WriteNode(xml, *node.Child(i));
  xml.writeEndElement();
}
} // namespace

// Top-level nodes are written whether or not they are cut; only their descendants are filtered, in
// WriteNode. An empty tree still yields a document holding an empty Treeview element.
QByteArray DepTreeXml(const TDepTree& tree) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("Treeview"));
  const TDepNode& root = tree.Root();
  for (int i = 0; i < root.ChildCount(); ++i) WriteNode(xml, *root.Child(i));
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}
