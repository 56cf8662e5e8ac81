// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TSqlResult.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {
// Null is bit 31 and Blob bit 30, so kEndMask keeps the low 30 bits, an offset of at most 2^30 -
// 1.
constexpr std::uint32_t kFlagMask = TSqlResult::Null | TSqlResult::Blob;
constexpr std::uint32_t kEndMask = ~kFlagMask;
} // namespace

void TSqlResult::Clear() {
  columns_.clear();
  rows_.clear();
  rows_.shrink_to_fit();
  blocks_.clear();
  blockFirstRows_.clear();
  releasedBlocks_ = 0;
  readableFrom_ = 0;
  blockUsed_ = blockCap_ = 0;
  textBytes_ = 0;
  rowBytes_.clear();
  rowEnds_.clear();
}

void TSqlResult::SetColumns(QVector<TSqlColumn> columns) { columns_ = std::move(columns); }

int TSqlResult::ColumnIndex(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TSqlResult::BeginRow() {
  rowBytes_.clear();
  rowEnds_.clear();
}

void TSqlResult::CommitCell(std::uint32_t flags) {
  // A row holds at most 1 GiB of text; the two top bits of an end offset are the flags.
  const size_t end = std::min<size_t>(rowBytes_.size(), kEndMask);
  // Bytes past the cap are cut off, so any later cell of that row ends at the cap too and reads as
  // empty.
  if (rowBytes_.size() > end) rowBytes_.resize(end);
  // Each end offset counts from the start of the row's text; a cell's begin is the end of the cell
  // before it.
  rowEnds_.push_back(static_cast<std::uint32_t>(end) | (flags & kFlagMask));
}

void TSqlResult::AddCell(std::string_view utf8, std::uint32_t flags) {
  rowBytes_.append(utf8.data(), utf8.size());
  CommitCell(flags);
}

void TSqlResult::EndRow() {
  while (rowEnds_.size() < static_cast<size_t>(columns_.size())) CommitCell(Null);
  const size_t cols = static_cast<size_t>(columns_.size());
  const size_t headBytes = cols * sizeof(std::uint32_t);
  // A row is laid out as its column offsets, then its text; cells "ab", NULL, "xyz" give ends 2,
  // 2|Null, 5 and text "abxyz", asking 12 + 5 = 17 bytes.
  char* p = Allocate(headBytes + rowBytes_.size());
  if (cols) std::memcpy(p, rowEnds_.data(), headBytes);
  if (!rowBytes_.empty()) std::memcpy(p + headBytes, rowBytes_.data(), rowBytes_.size());
  textBytes_ += rowBytes_.size();
  rows_.push_back(p);
}

void TSqlResult::AddRow(const QStringList& cells, const QVector<bool>& nulls) {
  BeginRow();
  for (int i = 0; i < columns_.size(); ++i) {
    // Cells past the column count are ignored; missing cells are NULL.
    const bool isNull = i < nulls.size() && nulls[i];
    if (isNull || i >= cells.size()) {
      AddNull();
    } else {
      const QByteArray utf8 = cells[i].toUtf8();
      AddCell(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    }
  }
  EndRow();
}

TSqlResult TSqlResult::CopyOfFirstRows(qint64 rows) const {
  TSqlResult copy;
  copy.SetColumns(columns_);
  const qint64 last = std::min(rows, RowCount());
  const int cols = ColumnCount();
  // Starts at the first readable row, so released rows are not copied and the copy's row 0 is that
  // row; flags, NULL and Blob included, are carried over.
  for (qint64 row = readableFrom_; row < last; ++row) {
    copy.BeginRow();
    for (int col = 0; col < cols; ++col) copy.AddCell(CellUtf8(row, col), CellFlags(row, col));
    copy.EndRow();
  }
  return copy;
}

char* TSqlResult::Allocate(size_t bytes) {
  // Rows start on 4-byte boundaries so their offsets can be read in place.
  const size_t aligned = (bytes + 3) & ~size_t(3);
  // A new block is needed when there is none, when the last one has been freed, or when the row
  // does not fit; a row bigger than a block gets a block of its own size.
  if (blocks_.empty() || !blocks_.back() || blockUsed_ + aligned > blockCap_) {
    // A result's first block is small, so a result of a few rows costs no system call.
    const size_t size = std::max(blocks_.empty() ? kFirstBlockSize : kBlockSize, aligned);
    blocks_.emplace_back(size);
    // RowCount() is still the index of the row about to be stored, since EndRow pushes the row
    // after allocating.
    blockFirstRows_.push_back(RowCount());
    blockCap_ = size;
    blockUsed_ = 0;
  }
  char* p = blocks_.back().get() + blockUsed_;
  blockUsed_ += aligned;
  return p;
}

std::string_view TSqlResult::CellUtf8(qint64 row, int col) const {
  // A released row, a row out of range or a bad column reads as an empty view; so does a NULL
  // cell, which only IsNull tells apart from an empty string.
  if (!Readable(row) || col < 0 || col >= columns_.size()) return {};
  const char* p = RowPtr(row);
  const char* text = p + static_cast<size_t>(columns_.size()) * sizeof(std::uint32_t);
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  if (col > 0) std::memcpy(&begin, p + (col - 1) * sizeof(std::uint32_t), sizeof begin);
  std::memcpy(&end, p + col * sizeof(std::uint32_t), sizeof end);
  begin &= kEndMask;
  end &= kEndMask;
  return {text + begin, static_cast<size_t>(end - begin)};
}

std::uint32_t TSqlResult::CellFlags(qint64 row, int col) const {
  // Out-of-range cells report Null, which is why released rows read as NULL.
  if (!Readable(row) || col < 0 || col >= columns_.size()) return Null;
  std::uint32_t end = 0;
  std::memcpy(&end, RowPtr(row) + col * sizeof(std::uint32_t), sizeof end);
  return end & kFlagMask;
}

void TSqlResult::ReleaseRowsBefore(qint64 row) {
  // The start of the readable rows never moves back, nor past the last row.
  readableFrom_ = std::clamp(row, readableFrom_, RowCount());
  // Block i holds the rows from its first row up to the next block's first row.
  while (releasedBlocks_ < blocks_.size()) {
    const size_t next = releasedBlocks_ + 1;
    const qint64 end = next < blocks_.size() ? blockFirstRows_[next] : RowCount();
    // With first rows {0, 50, 120} and 200 rows, releasing before row 60 frees block 0 (it ends at
    // 50) and stops at block 1 (ends at 120); the last block ends at RowCount, so it goes only
    // once every row is released.
    if (end > readableFrom_) break;
    blocks_[releasedBlocks_].reset();
    releasedBlocks_ = next;
  }
}

size_t TSqlResult::MemoryBytes() const {
  size_t bytes = sizeof(*this);
  for (const TPageBlock& block : blocks_) bytes += block.size();
  bytes += rows_.capacity() * sizeof(const char*);
  bytes += blocks_.capacity() * sizeof(blocks_[0]);
  bytes += blockFirstRows_.capacity() * sizeof(qint64);
  bytes += rowBytes_.capacity() + rowEnds_.capacity() * sizeof(std::uint32_t);
  // Column names are counted at 2 bytes per UTF-16 unit.
  for (const TSqlColumn& c : columns_) bytes += sizeof(TSqlColumn) + static_cast<size_t>(c.name.size()) * 2;
  return bytes;
}
