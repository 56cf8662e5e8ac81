#include "foundation/grid/TStringGrid.h"

#include <QStringList>
#include <algorithm>

TStringGrid::TStringGrid(QObject* parent) : QObject(parent) {}

TStringGrid::TStringGrid(int colCount, int rowCount, QObject* parent) : QObject(parent) {
  SetSize(colCount, rowCount);
}

void TStringGrid::SetSize(int colCount, int rowCount) {
  colCount = std::max(0, colCount);
  rowCount = std::max(0, rowCount);
  if (colCount == colCount_ && rowCount == rowCount_) return;
  if (colCount == colCount_) {
    cells_.resize(static_cast<size_t>(colCount) * static_cast<size_t>(rowCount));
  } else {
    std::vector<TCellText> cells(static_cast<size_t>(colCount) * static_cast<size_t>(rowCount));
    const int keepCols = std::min(colCount, colCount_);
    const int keepRows = std::min(rowCount, rowCount_);
    for (int r = 0; r < keepRows; ++r)
      for (int c = 0; c < keepCols; ++c)
        cells[static_cast<size_t>(r) * static_cast<size_t>(colCount) + static_cast<size_t>(c)] =
            std::move(cells_[index(c, r)]);
    cells_.swap(cells);
  }
  colCount_ = colCount;
  rowCount_ = rowCount;
  colWidths_.resize(static_cast<size_t>(colCount), defaultColWidth_);
  rowHeights_.resize(static_cast<size_t>(rowCount), defaultRowHeight_);
  fixedCols_ = std::min(fixedCols_, colCount_);
  fixedRows_ = std::min(fixedRows_, rowCount_);
  col_ = std::min(col_, std::max(0, colCount_ - 1));
  row_ = std::min(row_, std::max(0, rowCount_ - 1));
  notifyStructure();
}

void TStringGrid::SetColCount(int count) { SetSize(count, rowCount_); }
void TStringGrid::SetRowCount(int count) { SetSize(colCount_, count); }

void TStringGrid::SetFixedCols(int count) {
  fixedCols_ = std::clamp(count, 0, colCount_);
  notifyGeometry();
}

void TStringGrid::SetFixedRows(int count) {
  fixedRows_ = std::clamp(count, 0, rowCount_);
  notifyGeometry();
}

QString TStringGrid::Cell(int col, int row) const {
  return inside(col, row) ? cells_[index(col, row)].text() : QString();
}

std::string_view TStringGrid::CellUtf8(int col, int row) const {
  return inside(col, row) ? cells_[index(col, row)].view() : std::string_view();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (!inside(col, row)) return;
  cells_[index(col, row)].assign(text);
  if (!updateDepth_) emit cellChanged(col, row);
}

void TStringGrid::SetCellUtf8(int col, int row, std::string_view utf8) {
  if (!inside(col, row)) return;
  cells_[index(col, row)].assign(utf8);
  if (!updateDepth_) emit cellChanged(col, row);
}

QStringList TStringGrid::Row(int row) const {
  QStringList cells;
  if (row < 0 || row >= rowCount_) return cells;
  cells.reserve(colCount_);
  for (int c = 0; c < colCount_; ++c) cells.append(cells_[index(c, row)].text());
  return cells;
}

void TStringGrid::SetRowCells(int row, const QStringList& cells) {
  if (row < 0 || row >= rowCount_) return;
  BeginUpdate();
  for (int c = 0; c < colCount_; ++c) SetCell(c, row, cells.value(c));
  EndUpdate();
}

void TStringGrid::ClearRow(int row) {
  if (row < 0 || row >= rowCount_) return;
  for (int c = 0; c < colCount_; ++c) cells_[index(c, row)].assign(std::string_view());
  notifyStructure();
}

void TStringGrid::Clear() {
  for (auto& cell : cells_) cell.assign(std::string_view());
  notifyStructure();
}

void TStringGrid::InsertRow(int row) {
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
  cells_.erase(cells_.begin() + from, cells_.begin() + from + colCount_);
  rowHeights_.erase(rowHeights_.begin() + row);
  --rowCount_;
  fixedRows_ = std::min(fixedRows_, rowCount_);
  row_ = std::min(row_, std::max(0, rowCount_ - 1));
  notifyStructure();
}

void TStringGrid::DeleteCol(int col) {
  if (col < 0 || col >= colCount_) return;
  std::vector<TCellText> cells;
  cells.reserve(static_cast<size_t>(colCount_ - 1) * static_cast<size_t>(rowCount_));
  for (int r = 0; r < rowCount_; ++r)
    for (int c = 0; c < colCount_; ++c)
      if (c != col) cells.push_back(std::move(cells_[index(c, r)]));
  cells_.swap(cells);
  colWidths_.erase(colWidths_.begin() + col);
  --colCount_;
  fixedCols_ = std::min(fixedCols_, colCount_);
  col_ = std::min(col_, std::max(0, colCount_ - 1));
  notifyStructure();
}

void TStringGrid::MoveRow(int from, int to) {
  if (from < 0 || from >= rowCount_ || to < 0 || to >= rowCount_ || from == to) return;
  const auto begin = cells_.begin();
  const auto width = static_cast<std::ptrdiff_t>(colCount_);
  if (from < to)
    std::rotate(begin + from * width, begin + (from + 1) * width, begin + (to + 1) * width);
  else
    std::rotate(begin + to * width, begin + from * width, begin + (from + 1) * width);
  const int height = rowHeights_[static_cast<size_t>(from)];
  rowHeights_.erase(rowHeights_.begin() + from);
  rowHeights_.insert(rowHeights_.begin() + to, height);
  notifyStructure();
}

void TStringGrid::SwapRows(int a, int b) {
  if (a < 0 || a >= rowCount_ || b < 0 || b >= rowCount_ || a == b) return;
  for (int c = 0; c < colCount_; ++c) std::swap(cells_[index(c, a)], cells_[index(c, b)]);
  if (!updateDepth_) {
    emit structureChanged();
  } else {
    pendingStructure_ = true;
  }
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  notifyGeometry();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  notifyGeometry();
}

int TStringGrid::ColWidth(int col) const {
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
  selection_ = {col_, row_, col_, row_};
  if (!updateDepth_) emit currentChanged(col_, row_);
}

void TStringGrid::SetCurrent(int col, int row, const TGridRect& selection) {
  col_ = std::clamp(col, 0, std::max(0, colCount_ - 1));
  row_ = std::clamp(row, 0, std::max(0, rowCount_ - 1));
  selection_ = {std::min(selection.Left, selection.Right), std::min(selection.Top, selection.Bottom),
                std::max(selection.Left, selection.Right), std::max(selection.Top, selection.Bottom)};
  if (!updateDepth_) emit currentChanged(col_, row_);
}

void TStringGrid::SetSelection(const TGridRect& rect) {
  selection_ = {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  if (!updateDepth_) emit currentChanged(col_, row_);
}

void TStringGrid::BeginUpdate() { ++updateDepth_; }

void TStringGrid::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  // Cell edits made during the batch are covered by the reset too.
  pendingStructure_ = false;
  pendingGeometry_ = false;
  emit structureChanged();
  emit geometryChanged();
}

size_t TStringGrid::MemoryBytes() const {
  size_t bytes = cells_.capacity() * sizeof(TCellText);
  for (const auto& cell : cells_) bytes += cell.heapBytes();
  return bytes + (colWidths_.capacity() + rowHeights_.capacity()) * sizeof(int);
}

void TStringGrid::notifyStructure() {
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
