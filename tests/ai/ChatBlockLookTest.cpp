// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatBlockLook.h"

#include <gtest/gtest.h>

namespace {
// Text heights do not grow by a fixed step per line: one line gives 36, three give 70, twenty give
// 180. Code heights are written as three sums, with 28 and 44 added around a middle part of 36 for
// one line and 90 for five lines, and thirty lines give 252.
TEST(ChatBlockLookTest, HeightsFromLineCounts) {
  EXPECT_EQ(TextBlockHeight(1), 36);
  EXPECT_EQ(TextBlockHeight(3), 70);
  EXPECT_EQ(TextBlockHeight(20), 180);
  EXPECT_EQ(CodeBlockHeight(1), 28 + 36 + 44);
  EXPECT_EQ(CodeBlockHeight(5), 28 + 90 + 44);
  EXPECT_EQ(CodeBlockHeight(30), 252);
}

// "Processing request" matches regardless of case and surrounding spaces, but not with four dots
// or as the bare word. "Receiving response... N KB" is found anywhere in the text, yet its
// lower-case spelling is rejected, so the two phrases are not matched the same way.
TEST(ChatBlockLookTest, WaitingTextsBlink) {
  for (const char* text : {"Processing request", " processing REQUEST... ", "Receiving response... 0 KB",
                           "Receiving response... 12 KB", "Done. Receiving response... later"})
    EXPECT_TRUE(IsProcessingText(QString::fromUtf8(text))) << text;
  for (const char* text : {"Processing request....", "Processing", "receiving response... 3 KB", "Hello"})
    EXPECT_FALSE(IsProcessingText(QString::fromUtf8(text))) << text;
}

// The role lookup ignores case, as "USER" and "user" both get the user colours. The header
// upper-cases the name and appends a colon, so "Kestrel" becomes "KESTREL:".
TEST(ChatBlockLookTest, ColoursAndHeadersByRole) {
  EXPECT_EQ(ChatRoleColors(QStringLiteral("USER")).normal, QColor(0xE8, 0xF4, 0xF0));
  EXPECT_EQ(ChatRoleColors(QStringLiteral("user")).active, QColor(0xE0, 0xEA, 0xE0));
  EXPECT_EQ(ChatRoleColors(QStringLiteral("System")).normal, QColor(0xF0, 0xF5, 0xFF));
  EXPECT_EQ(ChatRoleColors(QStringLiteral("AI")).normal, QColor(0xFC, 0xFA, 0xF9));
  EXPECT_EQ(ChatRoleColors(QStringLiteral("AI")).active, QColor(0xFF, 0xF2, 0xE8));
  EXPECT_EQ(ChatHeaderText(QStringLiteral("Kestrel")), QStringLiteral("KESTREL:"));
  EXPECT_EQ(ChatHeaderColor(QStringLiteral("User")), QColor(0x80, 0x80, 0x00));
  EXPECT_EQ(ChatHeaderColor(QStringLiteral("AI")), QColor(0x00, 0x00, 0x80));
}
} // namespace
