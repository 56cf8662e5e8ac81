// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SqlHighlightNames.h"

#include <gtest/gtest.h>

namespace {
// ASCII letters are lowered ("Účty" keeps its case), names equal after lowering appear once, and
// names holding a blank, "-" or "." and empty names are dropped; "_", "$" and digits are allowed.
// The rest is joined with single spaces.
TEST(SqlHighlightNamesTest, KeywordListLowersAsciiAndDropsWhatCannotBeOneWord) {
  EXPECT_EQ(SqlKeywordList({"Orders", "ORDERS", "order items", "Účty", "a-b", "", "tbl_$1", "x.y"}),
            QByteArray("orders Účty tbl_$1"));
  EXPECT_EQ(SqlKeywordList({}), QByteArray());
}
} // namespace
