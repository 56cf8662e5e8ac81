// SPDX-License-Identifier: GPL-3.0-or-later
// The data grid's drawing: data, header and row-marker cells, and the next page asked for
// when the auto-load row is drawn.
#include "data/widgets/TDataGridBinder.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TTable.h"
#include "data/ColorText.h"
#include "data/TData.h"
#include "data/widgets/HeaderIcons.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlMarkers.h"

#include <QAbstractButton>
#include <QPainter>
#include <QTimer>
#include <exception>

// --- Drawing ---

void TDataGridBinder::reloadLooks() {
  // The looks are rebuilt once per load, so clearing failedPageRow_ here lets a page that failed
  // before be asked for again after the next successful load.
  failedPageRow_ = -1;
  if (corner_) corner_->update();  // a load may apply or drop a column set
  looks_.clear();
  // If reading the catalog fails, or the grid has no table name or has columnList set, outgoing
  // stays empty and incoming stays nullptr. The look flags are then computed from those.
  const TColumnList* columns = nullptr;
  QList<TFk*> outgoing;
  const TFkList* incoming = nullptr;
  try {
    columns = data_.GetColumns();
    // Key facts are read only for a named table of a database, and never when columnList is set.
    if (data_.DB != nullptr && !data_.TableName().isEmpty() && !data_.columnList) {
      outgoing = data_.DB->GetFksFrom(data_.TableName());
      incoming = data_.DB->GetFks(data_.TableName());
    }
  } catch (const std::exception&) {
    // The catalog could not be read: the header goes without key icons.
  }
  // With no columns, looks_ stays empty and look() returns nullptr for every column, so cells are
  // drawn without the per-column facts.
  if (columns == nullptr) return;
  looks_.reserve(columns->size());
  // looks_[i] belongs to grid column i + 1, because grid column 0 holds the row markers.
  for (const auto& column : *columns) {
    TColumnLook look;
    look.name = column->name;
    look.numeric = column->isNumeric();
    look.date = column->isDate() || column->isDateTime();
    look.fkDisplayFields = !column->ForeignKeyFields.empty();
    look.primary = column->isPrimary();
    look.references = column->hasFkFrom(outgoing);
    look.referenced = column->hasFkTo(incoming);
    looks_.push_back(std::move(look));
  }
}

// Maps a grid column to its look. With three columns, col 3 gives looks_[2], while col 0 (the
// marker column) and col 4 give nullptr.
const TDataGridBinder::TColumnLook* TDataGridBinder::look(int col) const {
  if (col < 1 || col > static_cast<int>(looks_.size())) return nullptr;
  return &looks_[static_cast<size_t>(col - 1)];
}

void TDataGridBinder::scheduleNextPage(int row) {
  // The page is loaded after the painting: loading resets the view's model, which must not
  // happen while the view draws.
  if (pageScheduled_ || row == failedPageRow_) return;
  // A paint draws every cell of the auto-load row, so this flag lets just one queued load through
  // per paint.
  pageScheduled_ = true;
  QTimer::singleShot(0, this, [this, row] {
    pageScheduled_ = false;
    // When the timer fires, the controller may have been detached or the rows may already be
    // there, so the need is checked again.
    if (!dataAlive_ || !data_.NeedsNextPage(row)) return;
    // If LoadNextPage throws, run shows the failure and failedPageRow_ keeps this row.
    // scheduleNextPage then ignores the row until reloadLooks resets it.
    failedPageRow_ = row;  // cleared by the load's own signal when it succeeds
    run([this, row] { data_.LoadNextPage(row); });
  });
}

bool TDataGridBinder::DrawCell(QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
  // Without a grid the binder draws nothing and reports false.
  if (data_.dataGrid == nullptr) return false;
  const TStringGrid& grid = *data_.dataGrid;
  // The auto-load row carries "x" in its marker column. This check runs for each drawn cell of
  // that row, including its marker, and scheduleNextPage reduces the calls to one.
  if (row >= 1 && grid.CellUtf8(0, row) == "x" && data_.NeedsNextPage(row)) scheduleNextPage(row);
  if (row == 0) {
    // The top-left cell (column 0, row 0) is left to the view, since the corner widget stands
    // there.
    if (col < 1) return false;
    drawHeader(painter, rect, col);
    return true;
  }
  if (col == 0) return drawMarker(painter, rect, row);
  drawData(painter, rect, col, row, state);
  return true;
}

void TDataGridBinder::drawHeader(QPainter& painter, const QRect& rect, int col) {
  const QPalette& palette = view_.palette();
  // Background plus right and bottom borders in the palette's Mid colour, drawn before the text
  // and icons.
  painter.fillRect(rect, palette.button());
  painter.setPen(palette.color(QPalette::Mid));
  painter.drawLine(rect.topRight(), rect.bottomRight());
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());

  const TColumnLook* info = look(col);
  // The caption comes from row 0 of the grid, while the look only supplies the flags.
  const QString text = data_.dataGrid->Cell(col, 0);
  THeaderCellInput input;
  input.cellLeft = rect.left();
  input.textWidth = painter.fontMetrics().horizontalAdvance(text);
  if (info != nullptr) {
    input.numeric = info->numeric;
    input.primary = info->primary;
    input.references = info->references;
    input.referenced = info->referenced;
    const TColumnList* columns = data_.GetColumns();
    // The sort state is read on every draw from the current order, so it follows header clicks
    // without a reload. The size check keeps at() in range if the column list is shorter than
    // looks_.
    if (columns != nullptr && col <= static_cast<int>(columns->size()))
      input.sorted = columns->at(static_cast<size_t>(col - 1))->isSorted(data_.GetOrderBy());
  }
  const THeaderCellStyle style = HeaderCellStyle(input);
  painter.setPen(style.highlight ? palette.color(QPalette::Highlight) : palette.color(QPalette::WindowText));
  const QRect textRect = rect.adjusted(kCellTextInset, 0, -kCellTextInset, 0);
  painter.drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine | (style.alignRight ? Qt::AlignRight : Qt::AlignLeft), text);
  drawHeaderIcons(painter, style.icons, rect);
}

bool TDataGridBinder::drawMarker(QPainter& painter, const QRect& rect, int row) {
  // The marker cell is coloured only when the table has conditional formats. Otherwise false is
  // returned and the marker is not drawn here.
  if (data_.table == nullptr || data_.table->formatList.empty()) return false;
  const TColumnList* columns = data_.GetColumns();
  if (columns == nullptr) return false;
  const std::optional<QColor> color = RowMarkerColor(data_.table->formatList, *columns, *data_.dataGrid, row);
  if (!color) return false;
  painter.fillRect(rect, *color);
  painter.setPen(view_.palette().color(QPalette::WindowText));
  // The marker keeps its own text, drawn centred over the rule's colour.
  painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, data_.dataGrid->Cell(0, row));
  return true;
}

void TDataGridBinder::drawData(QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState& state) {
  const TStringGrid& grid = *data_.dataGrid;
  const TColumnLook* info = look(col);
  const std::string_view utf8 = grid.CellUtf8(col, row);
  TDataCellInput input;
  // NULL is recognised by comparing the raw UTF-8 text with nullVUtf8, and nullV is shown in its
  // place.
  input.isNull = utf8 == nullVUtf8;
  // The width passed on is never below 1, even for a collapsed cell.
  input.text = input.isNull ? nullV : CellDisplayPrefix(utf8, qMax(1, rect.width()));
  input.selected = state.Selected;
  input.selectionTopRow = row == grid.Selection().Top;
  // Marks the cells of the current column in other rows whose raw text equals the current cell's.
  // For example, if the current cell (col 2, row 5) holds "abc", then (col 2, row 9) with "abc" is
  // marked, but row 5 itself is not.
  input.sameValueAsCurrent = col == grid.Col() && row != grid.CurrentRow() && utf8 == grid.CellUtf8(grid.Col(), grid.CurrentRow());
  if (info != nullptr) {
    input.numeric = info->numeric;
    input.date = info->date;
    input.hasFkDisplayFields = info->fkDisplayFields;
    // The search match is tested only while actualQueryKey is non-empty.
    input.matchesSearch = !data_.actualQueryKey.isEmpty() && data_.compareWithQuery(info->name, grid.Cell(col, row));
  }
  const TDataCellStyle style = DataCellStyle(input, view_.palette().color(QPalette::Base));
  painter.fillRect(rect, style.fill);
  painter.setPen(style.textColor);
  if (style.silverBackground) {
    // Opaque mode makes the text draw over a silver box behind the glyphs.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ColorToQColor(clSilver));
  }
  // Clipping keeps long text inside its own cell.
  painter.setClipRect(rect);
  const QRect textRect = rect.adjusted(kCellTextInset, 0, -kCellTextInset, 0);
  painter.drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine | (style.alignRight ? Qt::AlignRight : Qt::AlignLeft),
                   style.displayText);
}
