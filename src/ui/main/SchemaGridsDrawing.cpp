// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SchemaGridsDrawing.h"

#include "catalog/TDb.h"
#include "catalog/selection/TableSizeBar.h"
#include "data/SchemaCellIcons.h"
#include "data/widgets/HeaderIcons.h"
#include "foundation/text/Numbers.h"

#include <QPainter>
#include <QPalette>

namespace {
constexpr int kMarkCol = 0;
constexpr int kNameCol = 1;
constexpr int kSizeCol = 2;
constexpr int kNameInset = 6;
// The fill of the size bar behind the table size text.
const QColor kBar(0x99, 0xD1, 0xFF);

const TTable* TableOfRow(TDb* db, int row) {
  // Grid row n shows tables[n - 1], so row 1 maps to index 0. The result is null when the
  // connection is not active (active != 1), its tables are not loaded, or the row is past the last
  // table.
  if (!db || db->active != 1 || !db->tables || row < 1 || row > static_cast<int>(db->tables->size())) return nullptr;
  return db->tables->at(static_cast<size_t>(row - 1)).get();
}

void DrawSize(QPainter& painter, const QRect& rect, const TTable& table, qint64 largest, const QColor& text) {
  // When the computed width is zero or less, no bar is drawn and only the caption shows.
  const int width = TableSizeBarWidth(table.Size, largest, rect.width());
  if (width > 0) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::gray);
    painter.setBrush(kBar);
    // The bar has a grey outline, no antialiasing, and is one pixel shorter than the cell.
    painter.drawRoundedRect(QRect(rect.left(), rect.top(), width, rect.height() - 1), 4, 4);
  }
  QFont small = painter.font();
  small.setPointSize(6);
  painter.setFont(small);
  painter.setPen(text);
  // A view has no size of its own, so its caption is the word "view".
  const QString caption = table.isView() ? QStringLiteral("view") : StgVelkostSuboru(QStringLiteral("B"), table.Size);
  painter.drawText(rect.adjusted(2, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}
} // namespace

const QColor& FavouriteColour() {
  // The colour is built on the first call, and the reference stays valid for the program's life.
  static const QColor colour(0xFF, 0xD9, 0x66);
  return colour;
}

const QColor& SearchTint() {
  static const QColor colour(0xEC, 0xDE, 0xCE);
  return colour;
}

TDrawCellHook TablesGridDrawHook(const TTablesGridDrawSource& source, const QWidget* view) {
  return [source, view](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    TDb* db = source.db();
    if (state.Fixed) {
      // Of the fixed cells, only the marker column's header is drawn here, and only while
      // favourites-only is on. Every other fixed cell gets the default drawing.
      if (row != 0 || col != kMarkCol || !db || !db->highlightingTables) return false;
      painter.fillRect(rect, FavouriteColour());
      return true;
    }
    const TTable* table = TableOfRow(db, row);
    // Rows without a table return false and get the default drawing.
    if (!table) return false;
    const QPalette& palette = view->palette();
    // Only the name cell shows the selection. The marker and size cells of a selected row keep
    // their own backgrounds.
    const bool current = state.Selected && col == kNameCol;
    QColor background = palette.color(QPalette::Base);
    if (col == kMarkCol && table->highlighting) background = FavouriteColour();
    if (col == kNameCol && source.searching()) background = SearchTint();
    // Later assignments win: the selection highlight over the search tint, and the search tint
    // over the base colour.
    if (current) background = palette.color(QPalette::Highlight);
    painter.fillRect(rect, background);
    const QColor text = palette.color(current ? QPalette::HighlightedText : QPalette::Text);
    if (col == kMarkCol) {
      const TTableKeyMarks& keys = source.keys();
      // The key pictures depend on whether the table's name is among the outgoing and incoming key
      // sets of that fill. They are placed from the cell's left edge.
      drawHeaderIcons(painter, TableMarkIcons(keys.outgoing.contains(table->Name), keys.incoming.contains(table->Name), rect.left()),
                      rect);
    } else if (col == kNameCol) {
      painter.setPen(text);
      // Plain text: an "&" in a name is drawn, never taken as an accelerator.
      painter.drawText(rect.adjusted(kNameInset, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, table->Name);
      // The comment icon is placed past the name, whose width is measured with the view's font.
      if (!table->Description.isEmpty())
        drawHeaderIcon(painter, CommentIcon(rect.left(), kNameInset, view->fontMetrics().horizontalAdvance(table->Name)), rect);
    } else if (col == kSizeCol) {
      DrawSize(painter, rect, *table, source.largest(), text);
    }
    return true;
  };
}

TDrawCellHook FunctionsGridDrawHook(const TFunctionsGridDrawSource& source, const QWidget* view) {
  return [source, view](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    TDb* db = source.db();
    if (state.Fixed) {
      // Same rule as the tables grid, but keyed on favourites-only for routines.
      if (row != 0 || col != kMarkCol || !db || !db->highlightingFunctions) return false;
      painter.fillRect(rect, FavouriteColour());
      return true;
    }
    // Row n shows functions[n - 1]. Rows outside that range, or routines not yet loaded, get the
    // default drawing.
    if (!db || !db->functions || row < 1 || row > static_cast<int>(db->functions->size())) return false;
    const TFunction& routine = *db->functions->at(static_cast<size_t>(row - 1));
    const QPalette& palette = view->palette();
    if (col == kMarkCol) {
      // The marker cell is always drawn here, tinted for a favourite and on the base colour
      // otherwise.
      painter.fillRect(rect, routine.highlighting ? FavouriteColour() : palette.color(QPalette::Base));
      return true;
    }
    // The name cell is drawn here only while searching and not selected. A selected name keeps the
    // default selection drawing.
    if (col != kNameCol || state.Selected || !source.searching()) return false;
    painter.fillRect(rect, SearchTint());
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(rect.adjusted(4, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, routine.ListName());
    return true;
  };
}

TDrawCellHook ColumnsGridDrawHook(const TColumnsGridDrawSource& source, const QWidget* view) {
  return [source, view](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    const QList<QList<THeaderIconPlace>>& icons = source.icons();
    // icons[row - 1] belongs to data row n. Rows past the list, and all columns other than the
    // marker, get the default drawing.
    if (state.Fixed || col != kMarkCol || row < 1 || row > icons.size()) return false;
    painter.fillRect(rect, source.searching() ? SearchTint() : view->palette().color(QPalette::Base));
    // Stored x values are relative to the cell, so a copy is shifted by the cell's left edge
    // before drawing.
    QList<THeaderIconPlace> placed = icons.at(row - 1);
    for (THeaderIconPlace& place : placed) place.x += rect.left();
    drawHeaderIcons(painter, placed, rect);
    return true;
  };
}

TDrawCellHook KeyGridDrawHook(const TStringGrid& grid) {
  // The hook holds the grid by reference, so the grid must outlive the view that draws with this
  // hook.
  return [&grid](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
    if (state.Fixed || state.Selected || col != kNameCol || row < 1) return false;
    // The silver fill reaches 5 px to the left of the cell's rectangle.
    painter.fillRect(rect.adjusted(-5, 0, 0, 0), QColor(0xC0, 0xC0, 0xC0));
    painter.setPen(Qt::black);
    painter.drawText(rect.adjusted(4, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, grid.Cell(col, row));
    return true;
  };
}
