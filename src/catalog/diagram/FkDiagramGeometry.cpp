// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/FkDiagramGeometry.h"

#include "foundation/text/Numbers.h"

namespace {
// A side box lower than this gets no frame, and its hit area shrinks to the strip where its name
// is drawn.
constexpr int LowestFramedBox = 21;
constexpr int LabelsUpTo = 8;    // from this many keys on, the side labels are left out
constexpr int KeyStep = 35;

// Halves round to even. For example, 2.25 * c with c = 250 gives 562.5, which rounds to 562.
int Round(double value) { return static_cast<int>(RoundHalfEvenToInt(value)); }

void AddLabel(TFkDiagramGeometry& g, const QString& text, int x1, int y1, int x2, int y2) {
  g.items.push_back({TFkDiagramItem::TKind::Label, text, x1, y1, x2, y2, true});
}

void AddConnector(TFkDiagramGeometry& g, int x1, int y1, int x2, int y2) {
  g.items.push_back({TFkDiagramItem::TKind::Connector, {}, x1, y1, x2, y2, true});
}

// A framed box is clickable over its whole rectangle. An unframed one is clickable only over y + 7
// to y + 12, the row where the painter writes the name.
void AddSideBox(TFkDiagramGeometry& g, const QString& table, int x, int y, int width, int height) {
  const bool framed = height >= LowestFramedBox;
  g.items.push_back({TFkDiagramItem::TKind::SideBox, table, x, y, x + width, y + height, framed});
  if (framed)
    g.areas.push_back({table, x, y, x + width, y + height});
  else
    g.areas.push_back({table, x, y + 7, x + width, y + 12});
}
}  // namespace

const TArea* TFkDiagramGeometry::AreaAt(int x, int y) const {
  for (const TArea& area : areas)
    if (area.Contains(x, y)) return &area;
  return nullptr;
}

TFkDiagramGeometry FkDiagramLayout(const TFkDiagramInput& input, int w, int h) {
  TFkDiagramGeometry g;
  g.w = w;
  g.h = h;
  g.hasIncoming = !input.incoming.empty();
  // With incoming keys the picture has three columns (masters, table, details); without them it
  // has two, so c is w / 2.
  g.c = g.hasIncoming ? w / 3 : w / 2;
  g.head.table = input.table;
  g.head.objectWord = input.objectWord;
  g.head.pkColumns = input.pkColumns;
  g.head.description = input.description;
  const int c = g.c;
  // The height shared by the side boxes, which start at y = 110.
  const int s = h - 100;
  // The y of the current key label in the middle column. Both loops advance it by KeyStep before
  // adding a label, so the first label sits at 185 and outgoing labels stack below the incoming
  // ones.
  int k = 150;

  const int n = static_cast<int>(input.incoming.size());
  if (n > 0) {
    // For example, h = 500 and n = 4 give s = 400 and step = 100: boxes at y = 110, 210, 310 and
    // 410, each 70 high and so framed. With many keys, step - 30 can drop below 21, and the boxes
    // lose their frames.
    const int step = s / n;
    const int boxX = Round(2.25 * c) - 15;
    int q = 110;
    const QString* previousReferenced = nullptr;
    for (const TFkDiagramKey& key : input.incoming) {
      AddSideBox(g, key.table, boxX, q, Round(0.75 * c), step - 30);
      if (n < LabelsUpTo) AddLabel(g, key.columns, Round(2.25 * c) - 5, q + 35, 3 * c - 25, q + 60);
      // Adjacent keys referencing the same columns share one middle label, and their connectors
      // start at the same k. Only the previous key is compared, so a repeat that is not adjacent
      // gets its own label.
      if (previousReferenced == nullptr || *previousReferenced != key.referencedColumns) {
        k += KeyStep;
        AddLabel(g, key.referencedColumns, c + 26, k - 10, 2 * c - 25, k + 15);
      }
      previousReferenced = &key.referencedColumns;
      // The arrow head sits at the right edge of the middle label; the other end is at the detail
      // box, 15 below its top.
      AddConnector(g, 2 * c - 26, k, boxX, q + 15);
      q += step;
    }
  }

  const int m = static_cast<int>(input.outgoing.size());
  if (m > 0) {
    const int step = s / m;
    int q = 110;
    for (const TFkDiagramKey& key : input.outgoing) {
      AddSideBox(g, key.table, 15, q, Round(0.75 * c), step - 30);
      k += KeyStep;
      // Here the arrow head sits at the master box's right edge (15 + 0.75c); the other end is at
      // the left edge of this key's middle label.
      AddConnector(g, Round(0.75 * c) + 15, q + 15, c + 26, k);
      if (m < LabelsUpTo) AddLabel(g, key.referencedColumns, 25, q + 35, Round(0.75 * c), q + 60);
      AddLabel(g, key.columns, c + 26, k - 10, 2 * c - 25, k + 15);
      q += step;
    }
  }
  return g;
}
