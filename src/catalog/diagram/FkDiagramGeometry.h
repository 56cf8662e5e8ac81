// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of the foreign-key diagram of one table: the table in the middle, the tables
// it references (masters) on the left, the tables that reference it (details) on the
// right, the key columns as labels and curved connectors between them. A pure function of
// the picture's size and the keys, so the painter only draws what it is given and the
// mouse only reads the hit areas.
#include <QString>
#include <vector>

// A clickable table in the diagram; the rectangle is inclusive.
struct TArea {
  QString table;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  bool operator==(const TArea&) const = default;
};

// One key as the diagram shows it: the table on the other side and the column lists.
struct TFkDiagramKey {
  QString table;             // the referencing table (incoming) or the referenced one (outgoing)
  QString columns;           // the key's own columns, comma-separated
  QString referencedColumns; // the referenced columns, comma-separated
};

// What the diagram shows of the selected table and its keys, in catalog order.
struct TFkDiagramInput {
  QString table;
  QString objectWord;   // "table" or "view"
  QString pkColumns;    // empty when the table has no primary key
  QString description;
  std::vector<TFkDiagramKey> incoming;
  std::vector<TFkDiagramKey> outgoing;
};

// One drawn element. Coordinates: a side box is (x1, y1) with x2 = x1 + width and
// y2 = y1 + height; a label is its rectangle; a connector runs from its arrow head
// (x1, y1) to its other end (x2, y2).
struct TFkDiagramItem {
  enum class TKind { SideBox, Label, Connector };
  TKind kind = TKind::Label;
  QString text;          // the table name of a box, the columns of a label
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool framed = true;    // side boxes: false when too low for a frame (only the name shows)

  bool operator==(const TFkDiagramItem&) const = default;
};

struct TFkDiagramGeometry {
  static constexpr int ToolBarWidth = 78;
  int w = 0;
  int h = 0;
  int c = 0;             // the column width: w div 3 with incoming keys, else w div 2
  bool hasIncoming = false;
  TFkDiagramInput head;  // the table's own texts (its key lists are not repeated here)
  std::vector<TFkDiagramItem> items;  // in drawing order, incoming keys first
  std::vector<TArea> areas;           // in drawing order, incoming tables first

  // The first area holding the point, or nullptr.
  const TArea* AreaAt(int x, int y) const;
};

TFkDiagramGeometry FkDiagramLayout(const TFkDiagramInput& input, int w, int h);
