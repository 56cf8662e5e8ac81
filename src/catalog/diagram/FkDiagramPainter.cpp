// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/FkDiagramPainter.h"

#include "foundation/text/Numbers.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>

namespace {
namespace C = FkDiagramColors;
// The spacing of the dotted hatching lines, in pixels.
constexpr int GridStep = 12;
constexpr int HeadBottom = 80;
constexpr int HeadInset = 15;

QFont Font(int points) {
  QFont font;
  font.setPointSize(points);
  return font;
}

// Text with its top-left corner at (x, y), without clipping.
void TextAt(QPainter& p, int x, int y, const QString& text, int points, const QColor& color,
            bool opaque = false) {
  p.setFont(Font(points));
  p.setPen(color);
  // An opaque background paints the background colour behind the glyphs, so text stays readable
  // over lines. The mode is reset afterwards so later drawing is not affected.
  p.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  p.setBackground(C::Background);
  // The rectangle only anchors the top-left corner: its width is the text's bounding width plus 2,
  // and TextDontClip lets wider glyphs overflow it.
  const QRect bounds = p.fontMetrics().boundingRect(text);
  p.drawText(QRect(x, y, bounds.width() + 2, p.fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
             text);
  p.setBackgroundMode(Qt::TransparentMode);
}

void Line(QPainter& p, const QColor& color, int width, int x1, int y1, int x2, int y2) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(x1, y1, x2, y2);
}

void Fill(QPainter& p, const QColor& color, int x1, int y1, int x2, int y2) {
  // x2 and y2 are exclusive here, while a QRect built from two points includes both, hence the -
  // 1.
  p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), color);
}

void Triangle(QPainter& p, const QColor& color, const QPolygon& points) {
  p.setPen(QPen(color, 1));
  p.setBrush(color);
  p.drawPolygon(points);
  p.setBrush(Qt::NoBrush);
}

void Hatching(QPainter& p, int x1, int y1, int x2, int y2) {
  p.setPen(QPen(C::Shadow, 1, Qt::DotLine));
  // Lines fall on the multiples of 12 above x1 up to x2 inclusive. For example, x1 = 15 and x2 =
  // 100 give 24, 36, ... 96. A start that is already a multiple is skipped: x1 = 12 starts at 24.
  for (int x = ((x1 + GridStep) / GridStep) * GridStep; x <= (x2 / GridStep) * GridStep; x += GridStep)
    p.drawLine(x, y1, x, y2);
  for (int y = ((y1 + GridStep) / GridStep) * GridStep; y <= (y2 / GridStep) * GridStep; y += GridStep)
    p.drawLine(x1, y, x2, y);
}

void Head(QPainter& p, const TFkDiagramGeometry& g) {
  const int w = g.w;
  Fill(p, C::BoxFill, HeadInset, HeadInset, w - HeadInset, HeadBottom);
  Hatching(p, HeadInset, HeadInset, w - HeadInset, HeadBottom);
  // The name is drawn twice: first in the shadow colour offset 5 right and down, then in the text
  // colour on top.
  TextAt(p, 40, 30, g.head.table, 20, C::Shadow);
  TextAt(p, 35, 25, g.head.table, 20, C::Text);
  TextAt(p, 35, 60, g.head.objectWord, 8, C::GreyText);
  if (!g.head.pkColumns.isEmpty()) TextAt(p, 80, 60, QStringLiteral("PK: ") + g.head.pkColumns, 8, C::PkText);
  if (!g.head.description.isEmpty()) {
    // The description is wrapped between the middle of the picture and the tool bar's left edge.
    // It is skipped when the window is too narrow for that box to have a positive size.
    const QRect box(QPoint(w / 2, 20), QPoint(w - TFkDiagramGeometry::ToolBarWidth - 30, HeadBottom - 1));
    if (box.width() > 0 && box.height() > 0) {
      p.setFont(Font(8));
      p.setPen(C::GreyText);
      p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, g.head.description);
    }
  }
}

// Fills the middle column inset by 7 and hatches it. It then clears a list area from y + 62 to b -
// 37 and paints a band in the connector colour across the top from y + 7 to y + 13.
void MainBox(QPainter& p, const QString& name, int x, int y, int r, int b) {
  constexpr int inset = 7;
  Fill(p, C::BoxFill, x + inset, y + inset, r - inset, b - inset);
  Hatching(p, x + inset, y + inset, r - inset, b - inset);
  Fill(p, C::Background, x + 17, y + 62, r - 17, b - 37);
  Line(p, C::Rule, 1, x + 17, y + 62, r - 17, y + 62);
  Line(p, C::Connector, 1, x + 17, b - 37, r - 17, b - 37);
  Fill(p, C::Connector, x + inset, y + inset, r - inset, y + 13);
  TextAt(p, x + 22, y + 22, name, 20, C::Shadow);
  TextAt(p, x + 17, y + 17, name, 20, C::Text);
}

void SideBox(QPainter& p, const TFkDiagramItem& box) {
  const int x = box.x1;
  const int y = box.y1;
  if (box.framed) {
    p.setPen(QPen(C::Connector, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The frame runs from (x1, y1) to (x2, y2) inclusive, the same rectangle as the box's hit
    // area.
    p.drawRect(QRect(QPoint(x, y), QPoint(box.x2, box.y2)));
    Line(p, C::Connector, 1, x, y + 1, x + 8, y + 1);
    Line(p, C::Connector, 1, x + 1, y, x + 1, y + 8);
    // A small filled triangle marks the box's bottom-right corner.
    Triangle(p, C::Connector,
             QPolygon({QPoint(box.x2 - 8, box.y2 - 2), QPoint(box.x2 - 2, box.y2 - 8), QPoint(box.x2 - 2, box.y2 - 2)}));
  }
  // The name is drawn for every box, framed or not, on an opaque background so connectors passing
  // under it do not cross the letters.
  TextAt(p, x + 10, y + 7, box.text, 12, C::Text, true);
}

void Label(QPainter& p, const TFkDiagramItem& label) {
  Fill(p, C::BoxFill, label.x1, label.y1, label.x2, label.y2);
  TextAt(p, label.x1 + 10, label.y1 + 5, label.text, 10, C::GreyText);
}

void Connector(QPainter& p, const TFkDiagramItem& c) {
  const int x1 = c.x1;
  const int y1 = c.y1;
  // The second control point lies 30% of the horizontal span from the left end. For example, x1 =
  // 190 and x2 = 562 give 190 + round(111.6) = 302. The curve starts at the arrow's base (x1 + 5),
  // and both early control points lie on the arrow's row, so it leaves horizontally.
  const int bend = std::min(x1, c.x2) + static_cast<int>(RoundHalfEvenToInt(0.3 * std::abs(c.x2 - x1)));
  QPainterPath path(QPointF(x1 + 5, y1));
  path.cubicTo(QPointF(x1 + 5, y1), QPointF(bend, y1), QPointF(c.x2, c.y2));
  p.setPen(QPen(C::Connector, 2));
  p.drawPath(path);
  Triangle(p, C::Connector, QPolygon({QPoint(x1, y1), QPoint(x1 + 5, y1 - 5), QPoint(x1 + 5, y1 + 5)}));
}
}  // namespace

QImage PaintFkDiagram(const TFkDiagramGeometry& g) {
  // QImage cannot hold a picture with no pixels, so the caller gets a null image instead.
  if (g.w <= 0 || g.h <= 0) return {};
  QImage image(g.w, g.h, QImage::Format_RGB888);
  image.fill(C::Background);
  QPainter p(&image);
  const int w = g.w;
  const int h = g.h;
  const int c = g.c;
  p.setPen(QPen(C::Rule, 1));
  // Outer frame, the rule under the head at y = 95, and the column separators. The second
  // separator exists only with incoming keys, when there are three columns.
  p.drawRect(QRect(QPoint(3, 3), QPoint(w - 4, h - 4)));
  Line(p, C::Rule, 1, 3, 95, w - 3, 95);
  Line(p, C::Rule, 1, c, 95, c, h - 3);
  if (g.hasIncoming) Line(p, C::Rule, 1, 2 * c, 95, 2 * c, h - 3);
  Head(p, g);
  // The table's own box fills the middle column from the head rule down to the bottom.
  MainBox(p, g.head.table, c, 95, 2 * c, h);
  // Items are drawn in layout order, so a later item covers an earlier one where they overlap.
  for (const TFkDiagramItem& item : g.items) {
    switch (item.kind) {
      case TFkDiagramItem::TKind::SideBox: SideBox(p, item); break;
      case TFkDiagramItem::TKind::Label: Label(p, item); break;
      case TFkDiagramItem::TKind::Connector: Connector(p, item); break;
    }
  }
  return image;
}
