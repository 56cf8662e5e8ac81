// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/HeaderIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A filled triangle whose tip points right in blue for References, and left in green for
// Referenced. Its base spans the full height of the box.
void drawArrow(QPainter& painter, const QRect& box, bool right) {
  painter.setBrush(right ? QColor(40, 100, 220) : QColor(30, 150, 60));
  QPainterPath arrow;
  const qreal tip = right ? box.right() : box.left();
  const qreal base = right ? box.left() : box.right();
  arrow.moveTo(tip, box.center().y());
  arrow.lineTo(base, box.top());
  arrow.lineTo(base, box.bottom());
  arrow.closeSubpath();
  painter.drawPath(arrow);
}

// An index: a small card in the colour of its kind with two index lines.
void drawIndex(QPainter& painter, const QRect& box, const QColor& colour) {
  painter.setBrush(colour);
  // The card is one pixel short at the top, bottom and right of the box.
  painter.drawRoundedRect(box.adjusted(0, 1, -1, -1), 2, 2);
  // The white pen is only for the two lines. Resetting it to NoPen keeps later fills in the same
  // painter without an outline.
  painter.setPen(QPen(Qt::white, 1));
  painter.drawLine(box.left() + 2, box.top() + 4, box.right() - 3, box.top() + 4);
  painter.drawLine(box.left() + 2, box.top() + 7, box.right() - 3, box.top() + 7);
  painter.setPen(Qt::NoPen);
}

// A column's place in an index of several columns: a filled dot for the first column, a ring
// for a later one.
void drawPlaceMark(QPainter& painter, const QRect& box, bool first) {
  // The dot is always 6×6 at the box's top-left, whatever the box size.
  const QRect dot(box.left(), box.top(), 6, 6);
  if (first) {
    painter.setBrush(QColor(200, 60, 40));
    painter.drawEllipse(dot);
  } else {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(200, 60, 40), 1.5));
    // The ring is shrunk by a pixel on each side so its 1.5 px stroke stays inside the 6×6 dot.
    painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
    painter.setPen(Qt::NoPen);
  }
}

// A description: a speech bubble.
void drawComment(QPainter& painter, const QRect& box) {
  painter.setBrush(QColor(250, 200, 60));
  // The bubble leaves 3 px at the bottom for the tail drawn below it.
  const QRect bubble = box.adjusted(0, 1, 0, -3);
  painter.drawRoundedRect(bubble, 3, 3);
  QPainterPath tail;
  tail.moveTo(bubble.left() + 3, bubble.bottom());
  tail.lineTo(bubble.left() + 3, bubble.bottom() + 3);
  tail.lineTo(bubble.left() + 7, bubble.bottom());
  tail.closeSubpath();
  painter.drawPath(tail);
}
}  // namespace

void drawHeaderIcon(QPainter& painter, THeaderIconPlace place, const QRect& cell) {
  // Icons are 12 px, smaller in short cells: a 10 px high cell gives 8 px.
  const int size = qMin(12, cell.height() - 2);
  // The x coordinate is place.x as given, not relative to the cell. For example, a cell with top
  // 100 and height 20 and a 12 px icon gives top 104 + place.y.
  const QRect box(place.x, cell.top() + (cell.height() - size) / 2 + place.y, size, size);
  // Save and restore leave the caller's pen, brush and render hints as they were. The helpers
  // change all of these.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  switch (place.icon) {
    case THeaderIcon::PrimaryKey:
      painter.setBrush(QColor(230, 180, 20));
      // A key: a round head at the upper left, and a bar 3 px high and size/2 long running right
      // from the centre.
      painter.drawEllipse(box.adjusted(1, 1, -4, -4));
      painter.drawRect(QRect(box.center().x() - 1, box.center().y() - 1, size / 2, 3));
      break;
    case THeaderIcon::References:
    case THeaderIcon::Referenced:
      drawArrow(painter, box, place.icon == THeaderIcon::References);
      break;
    case THeaderIcon::IndexPrimary:
      drawIndex(painter, box, QColor(230, 180, 20));
      break;
    case THeaderIcon::IndexUnique:
      drawIndex(painter, box, QColor(40, 100, 220));
      break;
    case THeaderIcon::Index:
      drawIndex(painter, box, QColor(120, 120, 120));
      break;
    case THeaderIcon::IndexFirstColumn:
    case THeaderIcon::IndexLaterColumn:
      drawPlaceMark(painter, box, place.icon == THeaderIcon::IndexFirstColumn);
      break;
    case THeaderIcon::Comment:
      drawComment(painter, box);
      break;
  }
  painter.restore();
}

// Icons are drawn in list order, so a later one covers an earlier one where they overlap.
void drawHeaderIcons(QPainter& painter, const QList<THeaderIconPlace>& places, const QRect& cell) {
  for (const THeaderIconPlace& place : places) drawHeaderIcon(painter, place, cell);
}
