// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A block of memory taken straight from the operating system in whole pages, which goes back
// to it the moment the block is freed. A fetched result's blocks are made on the database
// thread; the C allocator keeps memory freed there for that thread, so a result freed block
// by block while a grid fills on the interface thread would not make the process smaller.
// Pages not written yet take no memory. A block smaller than kSmallBlockBytes comes from the
// C allocator instead (zeroed too): a small result then costs no system call, and what the allocator
// keeps of it is small.
#include <cstddef>

class TPageBlock {
public:
  static constexpr size_t kSmallBlockBytes = size_t(64) << 10;

  TPageBlock() = default;
  // Throws std::bad_alloc when the system has no room.
  explicit TPageBlock(size_t bytes);
  ~TPageBlock() { reset(); }
  TPageBlock(TPageBlock&& other) noexcept;
  TPageBlock& operator=(TPageBlock&& other) noexcept;
  TPageBlock(const TPageBlock&) = delete;
  TPageBlock& operator=(const TPageBlock&) = delete;

  char* get() const noexcept { return data_; }
  size_t size() const noexcept { return size_; }
  explicit operator bool() const noexcept { return data_ != nullptr; }
  // Gives the pages back; the block is empty afterwards.
  void reset() noexcept;

private:
  char* data_ = nullptr;
  size_t size_ = 0;
};
