// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/TCellText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Texts in the arena start with their length: 7 bits a byte, low bits first, the high bit
// set while more bytes follow.
size_t PrefixSize(size_t length) noexcept {
  // The prefix has one byte per started 7 bits: 300 needs 2, because 300 >> 7 is 2, which is below
  // 0x80.
  size_t bytes = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++bytes;
  }
  return bytes;
}

void WritePrefix(unsigned char* at, size_t length) noexcept {
  while (length >= 0x80) {
    *at++ = static_cast<unsigned char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  *at = static_cast<unsigned char>(length);
}

// The length and where the text's bytes start.
std::string_view ReadEntry(const unsigned char* at) noexcept {
  size_t length = 0;
  int shift = 0;
  // Rebuilds the length from the prefix low bits first, then points past the prefix at the text
  // bytes.
  while ((*at & 0x80) != 0) {
    length |= static_cast<size_t>(*at++ & 0x7F) << shift;
    shift += 7;
  }
  length |= static_cast<size_t>(*at++) << shift;
  return {reinterpret_cast<const char*>(at), length};
}

size_t EntrySize(std::string_view text) noexcept { return PrefixSize(text.size()) + text.size(); }

// Little-endian in `bytes` bytes: a 3-byte block index and a 4-byte offset bound the arena to 2^24
// blocks and offsets below 2^32.
void PutUint(unsigned char* at, std::uint64_t value, int bytes) noexcept {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetUint(const unsigned char* at, int bytes) noexcept {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return value;
}
}  // namespace

const unsigned char* TCellArena::entry(const TCellText& cell) const noexcept {
  const auto block = static_cast<size_t>(GetUint(cell.b_ + 1, 3));
  const auto offset = static_cast<size_t>(GetUint(cell.b_ + 4, 4));
  return blocks_[block].get() + offset;
}

std::string_view TCellArena::View(const TCellText& cell) const noexcept {
  if (cell.inArena()) return ReadEntry(entry(cell));
  // An inline cell keeps its length in b_[0] shifted left by one, with its bytes from b_[1] on;
  // Make writes 1 into b_[0] for an arena cell.
  return {reinterpret_cast<const char*>(cell.b_ + 1), static_cast<size_t>(cell.b_[0] >> 1)};
}

size_t TCellArena::addBlock(size_t size) {
  // The bytes are left uninitialized; the only bytes read are those Make wrote.
  blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
  blockSizes_.push_back(size);
  return blocks_.size() - 1;
}

TCellText TCellArena::Make(std::string_view utf8) {
  TCellText cell;
  if (utf8.size() <= TCellText::kInline) {
    cell.b_[0] = static_cast<unsigned char>(utf8.size() << 1);
    if (!utf8.empty()) std::memcpy(cell.b_ + 1, utf8.data(), utf8.size());
    return cell;
  }
  // New blocks never move the old ones, so `utf8` stays readable while it is copied.
  const size_t need = EntrySize(utf8);
  size_t block = current_;
  size_t offset = used_;
  // A text larger than kOwnBlock gets a block of exactly its size, and current_ stays as it was,
  // so later small texts keep filling the current block.
  if (need > kOwnBlock) {
    block = addBlock(need);
    offset = 0;
  } else {
    if (current_ == kNoBlock || used_ + need > blockSizes_[current_]) {
      const size_t last = current_ == kNoBlock ? kFirstBlock / 2 : blockSizes_[current_];
      // Blocks start at kFirstBlock and double up to kLargestBlock, never smaller than the entry.
      // Room left in the old block is not used again.
      current_ = addBlock(std::max(need, std::min(last * 2, kLargestBlock)));
      used_ = 0;
    }
    block = current_;
    offset = used_;
    used_ += need;
  }
  unsigned char* at = blocks_[block].get() + offset;
  WritePrefix(at, utf8.size());
  std::memcpy(at + PrefixSize(utf8.size()), utf8.data(), utf8.size());
  live_ += need;
  cell.b_[0] = 1;
  PutUint(cell.b_ + 1, block, 3);
  PutUint(cell.b_ + 4, offset, 4);
  return cell;
}

void TCellArena::Drop(const TCellText& cell) noexcept {
  if (!cell.inArena()) return;
  // Measures through View, so the cell's block must still exist; the bytes are only counted as
  // garbage, never reused.
  const size_t size = EntrySize(View(cell));
  live_ -= size;
  garbage_ += size;
}

void TCellArena::Clear() noexcept {
  blocks_.clear();
  blockSizes_.clear();
  current_ = kNoBlock;
  used_ = 0;
  live_ = 0;
  garbage_ = 0;
}

bool TCellArena::WantsCompaction() const noexcept {
  return garbage_ > kLargestBlock && garbage_ > live_;
}

void TCellArena::Compact(std::vector<TCellText>& cells) {
  TCellArena fresh;
  // Every arena cell that must survive has to be in `cells`; inline cells stay as they are.
  for (auto& cell : cells)
    if (cell.inArena()) cell = fresh.Make(View(cell));
  // The old blocks end up in `fresh` and are freed when it goes out of scope.
  std::swap(blocks_, fresh.blocks_);
  std::swap(blockSizes_, fresh.blockSizes_);
  current_ = fresh.current_;
  used_ = fresh.used_;
  live_ = fresh.live_;
  garbage_ = 0;
}

size_t TCellArena::MemoryBytes() const noexcept {
  // Counts the vectors' capacity and the block sizes, not the allocator's overhead.
  size_t bytes = blocks_.capacity() * sizeof(blocks_[0]) + blockSizes_.capacity() * sizeof(size_t);
  for (const size_t size : blockSizes_) bytes += size;
  return bytes;
}
