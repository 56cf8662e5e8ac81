// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TPageBlock.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <utility>

TPageBlock::TPageBlock(size_t bytes) : size_(bytes) {
  // A zero size allocates nothing and leaves the block empty.
  if (bytes == 0) return;
  if (bytes < kSmallBlockBytes) {
    // Below 64 KiB (65536 bytes) the C allocator is used; calloc zeroes it like fresh pages.
    data_ = static_cast<char*>(std::calloc(1, bytes));
    if (data_ == nullptr) {
      size_ = 0;
      throw std::bad_alloc();
    }
    return;
  }
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    // size_ goes back to 0 so the destructor of an unfinished block has nothing to free.
    size_ = 0;
    throw std::bad_alloc();
  }
  data_ = static_cast<char*>(p);
}

TPageBlock::TPageBlock(TPageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

TPageBlock& TPageBlock::operator=(TPageBlock&& other) noexcept {
  if (this != &other) {
    reset();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void TPageBlock::reset() noexcept {
  // free or munmap is chosen by the same size threshold as the constructor, so size_ must stay the
  // allocated size.
  if (data_ && size_ < kSmallBlockBytes)
    std::free(data_);
  else if (data_)
    munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}
