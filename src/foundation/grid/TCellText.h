// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of a grid's cells. A cell is 8 bytes: a text of up to 7 UTF-8 bytes lives inside
// the cell; a longer one lives in the grid's arena (large blocks the texts are appended to)
// and the cell holds where. A grid of a million rows holds no object and no heap block per
// cell, and its memory stays close to the size of its texts.
//
// A text that is overwritten or dropped stays in the arena as garbage until the grid
// compacts the arena (once the garbage outgrows the live texts). A view of a cell's text is
// valid until the next change of the grid.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class TCellText {
public:
  // Inline texts hold at most this many bytes.
  static constexpr size_t kInline = 7;

  bool inArena() const noexcept { return (b_[0] & 1U) != 0; }
  bool empty() const noexcept { return b_[0] == 0; }

private:
  friend class TCellArena;
  // b_[0]: bit 0 set = the text is in the arena, b_[1..3] its block and b_[4..7] its offset;
  // clear = the text is inline, b_[0] >> 1 its length and b_[1..7] its bytes.
  alignas(8) unsigned char b_[8] = {};
};

static_assert(sizeof(TCellText) == 8);

class TCellArena {
public:
  TCellArena() = default;
  TCellArena(const TCellArena&) = delete;
  TCellArena& operator=(const TCellArena&) = delete;

  std::string_view View(const TCellText& cell) const noexcept;
  // A cell holding a copy of `utf8` (which may be the text of a cell of this arena).
  TCellText Make(std::string_view utf8);
  // The cell's text is no longer used.
  void Drop(const TCellText& cell) noexcept;
  // Forgets every text; the cells that pointed into the arena must be emptied by the caller.
  void Clear() noexcept;

  // True when enough garbage has gathered to be worth a compaction.
  bool WantsCompaction() const noexcept;
  // Moves the arena texts of `cells` (all live cells) into fresh blocks.
  void Compact(std::vector<TCellText>& cells);

  size_t MemoryBytes() const noexcept;
  size_t LiveBytes() const noexcept { return live_; }
  size_t GarbageBytes() const noexcept { return garbage_; }

private:
  static constexpr size_t kFirstBlock = 4096;
  static constexpr size_t kLargestBlock = size_t{1} << 20;
  static constexpr size_t kOwnBlock = size_t{1} << 16;  // longer texts get a block of their own
  static constexpr size_t kNoBlock = static_cast<size_t>(-1);

  // Where a stored text (its length prefix and bytes) starts.
  const unsigned char* entry(const TCellText& cell) const noexcept;
  size_t addBlock(size_t size);

  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  std::vector<size_t> blockSizes_;
  size_t current_ = kNoBlock;  // the block texts are appended to
  size_t used_ = 0;            // bytes used in that block
  size_t live_ = 0;            // bytes of the texts cells point to (prefixes included)
  size_t garbage_ = 0;         // bytes of texts no cell points to any more
};
