// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/TStringGrid.h"

#include <QStringList>
#include <algorithm>

TStringGrid::TStringGrid(QObject* parent) : QObject(parent) {}

// Counts start at 0 × 0, so SetSize sees a change for any positive size and allocates the cells,
// widths and heights in one place.
TStringGrid::TStringGrid(int colCount, int rowCount, QObject* parent) : QObject(parent) {
  SetSize(colCount, rowCount);
}

void TStringGrid::SetSize(int colCount, int rowCount) {
  // Negative counts become 0, so a grid is never smaller than 0 × 0.
  colCount = std::max(0, colCount);
  rowCount = std::max(0, rowCount);
  // An unchanged size returns early, so it sends no structureChanged and does no copying.
  if (colCount == colCount_ && rowCount == rowCount_) return;
  // The product is taken in size_t, so a grid of 60,000 × 60,000 cells does not overflow int.
  const size_t newSize = static_cast<size_t>(colCount) * static_cast<size_t>(rowCount);
  // With the column count unchanged, the row-major layout keeps every cell at its index. Growing
  // only appends empty cells, and shrinking only drops the tail. Example: 3 columns from 4 rows to
  // 2 gives newSize 6, and cells 6..11 are dropped.
  if (colCount == colCount_) {
    for (size_t i = newSize; i < cells_.size(); ++i) arena_.Drop(cells_[i]);
    cells_.resize(newSize);
  } else {
    // A new column count moves every cell to r * newCols + c, so the cells are copied into a fresh
    // vector. Cells outside the new bounds have their texts dropped. Example: 3 × 2 to 2 × 2 moves
    // cell (1,1) from index 4 to 3 and drops column 2.
    std::vector<TCellText> cells(newSize);
    for (int r = 0; r < rowCount_; ++r)
      for (int c = 0; c < colCount_; ++c) {
        if (r < rowCount && c < colCount)
          cells[static_cast<size_t>(r) * static_cast<size_t>(colCount) + static_cast<size_t>(c)] = cells_[index(c, r)];
        else
          arena_.Drop(cells_[index(c, r)]);
      }
    cells_.swap(cells);
  }
  // This runs after every text beyond the new size has been dropped, so those texts count as
  // garbage and only kept cells are moved.
  compactIfWorthIt();
  // The counts change only after the copy, because index() reads colCount_ and must still address
  // the old layout during the loop.
  colCount_ = colCount;
  rowCount_ = rowCount;
  // resize keeps the widths and heights of existing columns and rows. Only new ones get the
  // defaults.
  colWidths_.resize(static_cast<size_t>(colCount), defaultColWidth_);
  rowHeights_.resize(static_cast<size_t>(rowCount), defaultRowHeight_);
  fixedCols_ = std::min(fixedCols_, colCount_);
  fixedRows_ = std::min(fixedRows_, rowCount_);
  // The upper bound max(0, count - 1) stays at least 0. An empty grid therefore leaves the current
  // cell at (0,0), even though no cell is there.
  col_ = std::min(col_, std::max(0, colCount_ - 1));
  row_ = std::min(row_, std::max(0, rowCount_ - 1));
  notifyStructure();
}

// This only reserves memory; it changes no size and sends no signal. It uses the current
// colCount_, so with 0 columns it reserves no cells.
void TStringGrid::ReserveRows(int rowCount) {
  rowCount = std::max(0, rowCount);
  cells_.reserve(static_cast<size_t>(rowCount) * static_cast<size_t>(colCount_));
  rowHeights_.reserve(static_cast<size_t>(rowCount));
}

void TStringGrid::SetColCount(int count) { SetSize(count, rowCount_); }
void TStringGrid::SetRowCount(int count) { SetSize(colCount_, count); }

void TStringGrid::SetFixedCols(int count) {
  // The clamp uses the current size, so setting the fixed count before SetSize limits it to the
  // old size.
  fixedCols_ = std::clamp(count, 0, colCount_);
  notifyGeometry();
}

void TStringGrid::SetFixedRows(int count) {
  fixedRows_ = std::clamp(count, 0, rowCount_);
  notifyGeometry();
}

QString TStringGrid::Cell(int col, int row) const {
  if (!inside(col, row)) return QString();
  // The view is valid only until the next change, so it is decoded into a QString at once.
  const std::string_view text = arena_.View(cells_[index(col, row)]);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view TStringGrid::CellUtf8(int col, int row) const {
  return inside(col, row) ? arena_.View(cells_[index(col, row)]) : std::string_view();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  // The bounds are checked before encoding, so a write that would be ignored skips the UTF-8
  // conversion.
  if (!inside(col, row)) return;
  const QByteArray utf8 = text.toUtf8();
  SetCellUtf8(col, row, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

void TStringGrid::SetCellUtf8(int col, int row, std::string_view utf8) {
  if (!inside(col, row)) return;
  TCellText& cell = cells_[index(col, row)];
  // The new text is stored before the old one is dropped: `utf8` may be a view of it.
  const TCellText fresh = arena_.Make(utf8);
  // Dropping the old text only after Make means a view of the old text is still readable while it
  // is copied.
  arena_.Drop(cell);
  cell = fresh;
  // Compaction runs after the cell holds its new text, so Compact sees every live cell, this one
  // included.
  compactIfWorthIt();
  // Inside a batch no per-cell signal is sent. The reset at EndUpdate covers the edit.
  if (!updateDepth_) emit cellChanged(col, row);
}

void TStringGrid::compactIfWorthIt() {
  // The arena decides when garbage outweighs live texts. Compact must be given every live cell,
  // and cells_ holds them all.
  if (arena_.WantsCompaction()) arena_.Compact(cells_);
}

QStringList TStringGrid::Row(int row) const {
  QStringList cells;
  if (row < 0 || row >= rowCount_) return cells;
  cells.reserve(colCount_);
  // Each cell is decoded through Cell. A row out of range gives an empty list.
  for (int c = 0; c < colCount_; ++c) cells.append(Cell(c, row));
  return cells;
}

// Missing entries read as empty QStrings through value(), so a short list clears the remaining
// cells, and extra entries are ignored. The batch turns colCount_ cellChanged signals into one
// reset.
void TStringGrid::SetRowCells(int row, const QStringList& cells) {
  if (row < 0 || row >= rowCount_) return;
  BeginUpdate();
  for (int c = 0; c < colCount_; ++c) SetCell(c, row, cells.value(c));
  EndUpdate();
}

void TStringGrid::ClearRow(int row) {
  if (row < 0 || row >= rowCount_) return;
  for (int c = 0; c < colCount_; ++c) {
    arena_.Drop(cells_[index(c, row)]);
    // Each cell is reset after its text is dropped, so no cell keeps pointing at garbage that a
    // compaction would then treat as live.
    cells_[index(c, row)] = TCellText();
  }
  compactIfWorthIt();
  notifyStructure();
}

void TStringGrid::Clear() {
  // The cells are emptied before the arena forgets its texts, as TCellArena::Clear requires, so no
  // per-cell Drop is needed. The size, widths and current cell are kept.
  std::fill(cells_.begin(), cells_.end(), TCellText());
  arena_.Clear();
  notifyStructure();
}

void TStringGrid::InsertRow(int row) {
  // The row is clamped, so a negative row inserts at the top and one past the end appends. Fixed
  // rows and the current row are not shifted.
  row = std::clamp(row, 0, rowCount_);
  const auto at = static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * static_cast<size_t>(colCount_));
  cells_.insert(cells_.begin() + at, static_cast<size_t>(colCount_), TCellText());
  rowHeights_.insert(rowHeights_.begin() + row, defaultRowHeight_);
  ++rowCount_;
  notifyStructure();
}

void TStringGrid::DeleteRow(int row) {
  if (row < 0 || row >= rowCount_) return;
  const auto from = static_cast<std::ptrdiff_t>(index(0, row));
  // The texts are dropped before the erase, and compaction runs after it. Compacting earlier would
  // hand the dropped cells to Compact as live.
  for (int c = 0; c < colCount_; ++c) arena_.Drop(cells_[index(c, row)]);
  cells_.erase(cells_.begin() + from, cells_.begin() + from + colCount_);
  rowHeights_.erase(rowHeights_.begin() + row);
  --rowCount_;
  compactIfWorthIt();
  fixedRows_ = std::min(fixedRows_, rowCount_);
  row_ = std::min(row_, std::max(0, rowCount_ - 1));
  notifyStructure();
}

void TStringGrid::DeleteCol(int col) {
  if (col < 0 || col >= colCount_) return;
  std::vector<TCellText> cells;
  // Removing a column shifts each later row by one more cell, so the cells are rebuilt in the new
  // layout rather than erased in place.
  cells.reserve(static_cast<size_t>(colCount_ - 1) * static_cast<size_t>(rowCount_));
  for (int r = 0; r < rowCount_; ++r)
    for (int c = 0; c < colCount_; ++c)
      if (c != col)
        cells.push_back(cells_[index(c, r)]);
      else
        arena_.Drop(cells_[index(c, r)]);
  // The swap comes before compaction, so Compact receives only the remaining cells.
  cells_.swap(cells);
  compactIfWorthIt();
  colWidths_.erase(colWidths_.begin() + col);
  // colCount_ drops only after the loop, because index() must use the old width while reading
  // cells_.
  --colCount_;
  fixedCols_ = std::min(fixedCols_, colCount_);
  col_ = std::min(col_, std::max(0, colCount_ - 1));
  notifyStructure();
}

void TStringGrid::MoveRow(int from, int to) {
  if (from < 0 || from >= rowCount_ || to < 0 || to >= rowCount_ || from == to) return;
  const auto begin = cells_.begin();
  const auto width = static_cast<std::ptrdiff_t>(colCount_);
  // std::rotate moves whole row blocks. Example: width 2, from 1 to 3 rotates [2,8) so that index
  // 4 comes first. Rows 2 and 3 move up, and row 1 lands at 3. With from > to, row `from` moves to
  // `to` and rows to..from-1 shift down.
  if (from < to)
    std::rotate(begin + from * width, begin + (from + 1) * width, begin + (to + 1) * width);
  else
    std::rotate(begin + to * width, begin + from * width, begin + (from + 1) * width);
  // Erasing then inserting at `to` gives the height the same final position as the rotate gave the
  // cells.
  const int height = rowHeights_[static_cast<size_t>(from)];
  rowHeights_.erase(rowHeights_.begin() + from);
  rowHeights_.insert(rowHeights_.begin() + to, height);
  notifyStructure();
}

void TStringGrid::SwapRows(int a, int b) {
  if (a < 0 || a >= rowCount_ || b < 0 || b >= rowCount_ || a == b) return;
  // Only the cells swap; the row heights stay with their positions. Like notifyStructure, this
  // sends structureChanged at once or marks it pending in a batch.
  for (int c = 0; c < colCount_; ++c) std::swap(cells_[index(c, a)], cells_[index(c, b)]);
  if (!updateDepth_) {
    emit structureChanged();
  } else {
    pendingStructure_ = true;
  }
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  // Every column width is overwritten, custom and hidden (-1) ones included.
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  notifyGeometry();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  notifyGeometry();
}

int TStringGrid::ColWidth(int col) const {
  // A column out of range reads as 0, which ColVisible treats as hidden.
  return col >= 0 && col < colCount_ ? colWidths_[static_cast<size_t>(col)] : 0;
}

int TStringGrid::RowHeight(int row) const {
  return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<size_t>(row)] : 0;
}

void TStringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= colCount_) return;
  colWidths_[static_cast<size_t>(col)] = width;
  notifyGeometry();
}

void TStringGrid::SetRowHeight(int row, int height) {
  if (row < 0 || row >= rowCount_) return;
  rowHeights_[static_cast<size_t>(row)] = height;
  notifyGeometry();
}

void TStringGrid::SetFont(const QString& name, int pointSize) {
  fontName_ = name;
  fontSize_ = pointSize;
  notifyGeometry();
}

void TStringGrid::SetCurrent(int col, int row) {
  col_ = std::clamp(col, 0, std::max(0, colCount_ - 1));
  row_ = std::clamp(row, 0, std::max(0, rowCount_ - 1));
  // The selection collapses to the current cell after clamping.
  selection_ = {col_, row_, col_, row_};
  if (!updateDepth_) emit currentChanged(col_, row_);
}

void TStringGrid::SetCurrent(int col, int row, const TGridRect& selection) {
  col_ = std::clamp(col, 0, std::max(0, colCount_ - 1));
  row_ = std::clamp(row, 0, std::max(0, rowCount_ - 1));
  // The selection is normalised but not clamped to the grid. Example: {5,2,1,4} becomes {1,2,5,4}.
  selection_ = {std::min(selection.Left, selection.Right), std::min(selection.Top, selection.Bottom),
                std::max(selection.Left, selection.Right), std::max(selection.Top, selection.Bottom)};
  if (!updateDepth_) emit currentChanged(col_, row_);
}

void TStringGrid::SetSelection(const TGridRect& rect) {
  selection_ = {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  // currentChanged is sent even though the current cell is unchanged, so listeners re-read the
  // selection.
  if (!updateDepth_) emit currentChanged(col_, row_);
}

void TStringGrid::BeginUpdate() { ++updateDepth_; }

void TStringGrid::EndUpdate() {
  // An unmatched EndUpdate is ignored, and only the outermost one signals.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  // Cell edits made during the batch are covered by the reset too.
  pendingStructure_ = false;
  pendingGeometry_ = false;
  // Both signals are sent whatever the pending flags say, since listeners treat the end of a batch
  // as a full reset.
  emit structureChanged();
  emit geometryChanged();
}

size_t TStringGrid::MemoryBytes() const {
  // Capacity is counted, so rows reserved but not yet used show up in the total.
  const size_t bytes = cells_.capacity() * sizeof(TCellText) + arena_.MemoryBytes();
  return bytes + (colWidths_.capacity() + rowHeights_.capacity()) * sizeof(int);
}

void TStringGrid::notifyStructure() {
  // During a batch only the pending flag is set, and EndUpdate sends the signal.
  if (updateDepth_) {
    pendingStructure_ = true;
    return;
  }
  emit structureChanged();
}

void TStringGrid::notifyGeometry() {
  if (updateDepth_) {
    pendingGeometry_ = true;
    return;
  }
  emit geometryChanged();
}
