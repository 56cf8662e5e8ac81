// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TPageBlock.h"

#include <cstring>
#include <gtest/gtest.h>
#include <utility>

// Small blocks come from the C allocator, large ones straight from the system: both kinds
// must behave alike.
class TPageBlockTest : public testing::TestWithParam<size_t> {};

TEST_P(TPageBlockTest, HoldsItsBytesAndMovesOwnership) {
  const size_t bytes = GetParam();
  TPageBlock block(bytes);
  ASSERT_TRUE(block);
  EXPECT_EQ(block.size(), bytes);
  EXPECT_EQ(block.get()[100], 0);  // fresh pages read as zero
  std::memset(block.get(), 'k', block.size());
  TPageBlock moved(std::move(block));
  // The moved-from block is checked on purpose: it must own nothing any more.
  EXPECT_FALSE(block);          // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(block.size(), 0u);  // NOLINT(bugprone-use-after-move)
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved.get()[moved.size() - 1], 'k');
  TPageBlock other(10);
  other = std::move(moved);
  EXPECT_EQ(other.get()[0], 'k');
  other.reset();
  EXPECT_FALSE(other);
  EXPECT_FALSE(TPageBlock(0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TPageBlockTest,
                         testing::Values(size_t{3 * 4096 + 5}, TPageBlock::kSmallBlockBytes - 1,
                                         TPageBlock::kSmallBlockBytes, TPageBlock::kSmallBlockBytes * 4 + 5));
