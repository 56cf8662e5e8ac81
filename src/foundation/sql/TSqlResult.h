// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole fetched result, held compactly: the rows' texts lie one after another in large
// blocks, each row as its cells' end offsets followed by their UTF-8 bytes. There is no
// object per cell; a NULL or a binary large object is a flag on the cell's offset.
#include "foundation/sql/TPageBlock.h"
#include "foundation/sql/TSqlField.h"

#include <QVector>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSqlResult {
public:
  enum CellFlag : std::uint32_t { None = 0, Null = 1u << 31, Blob = 1u << 30 };

  TSqlResult() = default;
  TSqlResult(TSqlResult&&) noexcept = default;
  TSqlResult& operator=(TSqlResult&&) noexcept = default;
  TSqlResult(const TSqlResult&) = delete;
  TSqlResult& operator=(const TSqlResult&) = delete;

  void Clear();
  void SetColumns(QVector<TSqlColumn> columns);
  const QVector<TSqlColumn>& Columns() const { return columns_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int ColumnIndex(const QString& name) const;  // -1 when absent (letter case ignored)
  qint64 RowCount() const { return static_cast<qint64>(rows_.size()); }

  // Building a row: BeginRow, one AddCell per column, EndRow.
  void BeginRow();
  void AddCell(std::string_view utf8, std::uint32_t flags = None);
  void AddNull() { AddCell({}, Null); }
  // The bytes of the row being built: append a cell's bytes here, then CommitCell.
  std::string& RowBuffer() { return rowBytes_; }
  void CommitCell(std::uint32_t flags = None);
  void EndRow();
  // Adds a whole row of texts; `nulls`, when given, marks the NULL cells.
  void AddRow(const QStringList& cells, const QVector<bool>& nulls = {});
  // A result of the same columns holding a copy of the first `rows` rows (all, when fewer).
  TSqlResult CopyOfFirstRows(qint64 rows) const;

  std::string_view CellUtf8(qint64 row, int col) const;
  std::uint32_t CellFlags(qint64 row, int col) const;
  bool IsNull(qint64 row, int col) const { return (CellFlags(row, col) & Null) != 0; }
  bool IsBlob(qint64 row, int col) const { return (CellFlags(row, col) & Blob) != 0; }

  // Frees the blocks that hold only rows before `row`, for a reader that copies the rows out
  // in order and needs no row twice. Those rows read as NULL from then on; a block is freed
  // once all its rows are before `row`.
  void ReleaseRowsBefore(qint64 row);

  // Bytes this result holds (blocks, row index and columns).
  size_t MemoryBytes() const;
  // Bytes of the cells' texts alone.
  size_t TextBytes() const { return textBytes_; }

private:
  static constexpr size_t kBlockSize = size_t(1) << 20;
  static constexpr size_t kFirstBlockSize = TPageBlock::kSmallBlockBytes / 2;
  char* Allocate(size_t bytes);
  const char* RowPtr(qint64 row) const { return rows_[static_cast<size_t>(row)]; }
  bool Readable(qint64 row) const { return row >= readableFrom_ && row < RowCount(); }

  QVector<TSqlColumn> columns_;
  std::vector<const char*> rows_;
  std::vector<TPageBlock> blocks_;
  std::vector<qint64> blockFirstRows_;  // the first row each block holds
  size_t releasedBlocks_ = 0;           // blocks before this one are freed
  qint64 readableFrom_ = 0;             // rows before this one are released
  size_t blockUsed_ = 0;
  size_t blockCap_ = 0;
  size_t textBytes_ = 0;
  // The row being built.
  std::string rowBytes_;
  std::vector<std::uint32_t> rowEnds_;
};
