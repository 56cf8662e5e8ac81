// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DatabasesGridDrawing.h"

#include "catalog/TDb.h"
#include "catalog/connlist/ConnectionGridRow.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/text/Numbers.h"

#include <QPainter>
#include <QPalette>

namespace {
constexpr int kSwitchSize = 15;
constexpr int kTextLeft = 6;
constexpr int kTextTop = 2;

// A small switch: green with the knob on the right when on, grey with it on the left when off.
void DrawSwitch(QPainter& painter, const QRect& cell, bool on) {
  // The 15 px switch square starts at the text inset and is centred vertically; a 21 px cell, for
  // example, puts its top 3 px below the cell's top.
  const QRect box(cell.left() + kTextLeft, cell.top() + (cell.height() - kSwitchSize) / 2, kSwitchSize, kSwitchSize);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? QColor(0x2E, 0xA0, 0x43) : QColor(0xB0, 0xB0, 0xB0));
  // The track is the square less 3 px at top and bottom, so it is a 15 by 9 rounded bar.
  painter.drawRoundedRect(box.adjusted(0, 3, 0, -3), 4, 4);
  painter.setBrush(Qt::white);
  // The knob is 15 - 8 = 7 px wide. When on, x = right() - 7 - 1, which is left + 6, because
  // right() is left + 14. When off, x is left + 2. Its top sits 4 px down, inside the track.
  const int knob = box.height() - 8;
  const int x = on ? box.right() - knob - 1 : box.left() + 2;
  painter.drawEllipse(QRect(x, box.top() + 4, knob, knob));
}

void DrawText(QPainter& painter, const QRect& cell, const QString& text, int left, int top) {
  painter.drawText(cell.adjusted(left, top, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
} // namespace

TDrawCellHook DatabasesGridDrawHook(TConnectionList& list, const QWidget* view) {
  return [&list, view](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    // Fixed cells and row 0 return false, so the grid's default drawing paints the header.
    if (state.Fixed || row < 1) return false;
    const QPalette& palette = view->palette();
    const bool selected = state.Selected;
    // The background is painted first, so every path below that returns true still leaves a filled
    // cell.
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    const QString text = list.Grid().Cell(col, row);
    const bool active = list.RowActive(row);
    switch (col) {
    case kColOn:
      // The switch shows only when the cell text is "1" or "0". Its position comes from RowActive,
      // not from the text. Any other text leaves the cell empty.
      if (text == QLatin1String("1") || text == QLatin1String("0")) DrawSwitch(painter, rect, active);
      return true;
    case kColSize: {
      TDb* db = list.GetDbByRow(row);
      // A row with no connection, or with its table list not yet loaded, gets only the background.
      if (!db || !db->tables) return true;
      QFont small = painter.font();
      small.setPointSize(6);
      painter.setFont(small);
      painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
      // The size is drawn in 6-point type with the unit "B", 2 px from the left and 3 px from the
      // top.
      DrawText(painter, rect, StgVelkostSuboru(QStringLiteral("B"), db->DbSize()), 2, 3);
      return true;
    }
    default: break;
    }
    QColor pen = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Inactive rows are grey even when selected, which overrides the highlighted-text colour.
    if (!active) pen = Qt::gray;
    painter.setPen(pen);
    DrawText(painter, rect, text, kTextLeft, kTextTop);
    return true;
  };
}
