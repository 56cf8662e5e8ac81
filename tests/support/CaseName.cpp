// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CaseName.h"

// Builds the name from the index and the description's ASCII letter-and-digit runs, each run after
// a "_"; `gap` starts true so the first word gets its "_", and because a "_" is only added before
// a letter or digit, separators at either end never leave a leading, doubled or trailing one.
std::string CaseIdentifier(std::string_view description, size_t index) {
  std::string id = std::to_string(index);
  bool gap = true;  // the index is followed by "_" before the first word
  for (const char c : description) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      gap = true;
      continue;
    }
    if (gap) id += '_';
    gap = false;
    id += c;
  }
  return id;
}

TEST(CaseNameTest, IndexAndWordsJoinedByUnderscores) {
  EXPECT_EQ(CaseIdentifier("a list of literals stays", 5), "5_a_list_of_literals_stays");
  // Traced: "10", then "_LF", "_alone"; " -> " is one gap, so "_CR" and "_LF" follow; the final
  // "!" adds nothing.
  EXPECT_EQ(CaseIdentifier("LF alone -> CR LF!", 10), "10_LF_alone_CR_LF");
  EXPECT_EQ(CaseIdentifier("", 0), "0");
  EXPECT_EQ(CaseIdentifier("  x::int  ", 2), "2_x_int");
}
