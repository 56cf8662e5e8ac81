// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dependency tree as an XML document (UTF-8, indented): the element "Treeview" holds
// one element per top-level node, each element one per child that is not cut. An
// element's name is its node's text by the identifier rule (toAscii); no attributes, no text.
#include <QByteArray>

class TDepTree;

QByteArray DepTreeXml(const TDepTree& tree);
