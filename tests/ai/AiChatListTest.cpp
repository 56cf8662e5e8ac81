// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiChatList.h"

#include "ai/AiUserToken.h"

#include <gtest/gtest.h>

// Checks the in-memory rules of TAiChatList. A fresh list holds only the "[ + ]" entry and has it
// selected. CreateNewChat puts the chat at index 1 with a trimmed title and selects it, but only
// while the new-chat entry is selected, so the second call fails. SetTitle matches identifiers
// ignoring case and refuses the new-chat entry. ChatTitleOfQuestion trims first, then cuts after
// 50 characters and adds "...". GetUniqueID gives 38 upper-case characters starting with "{".
TEST(AiChatListTest, StartsWithTheNewChatEntrySelected) {
  const TAiChatList list;
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Entries()[0].id, QStringLiteral("[ + ]"));
  EXPECT_EQ(list.Entries()[0].title, QStringLiteral("New chat"));
  EXPECT_TRUE(list.NewChatSelected());
}

TEST(AiChatListTest, NewChatsGoFirstAndOnlyFromTheNewChatEntry) {
  TAiChatList list;
  list.AppendChat({QStringLiteral("{OLD}"), QStringLiteral("old"), QString()});
  EXPECT_TRUE(list.CreateNewChat(QStringLiteral("  first  "), QStringLiteral("{A}")));
  EXPECT_EQ(list.Selected(), 1);
  EXPECT_FALSE(list.CreateNewChat(QStringLiteral("second"), QStringLiteral("{B}")));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Entries()[1].title, QStringLiteral("first"));
  EXPECT_EQ(list.Entries()[2].id, QStringLiteral("{OLD}"));
}

TEST(AiChatListTest, TitlesFollowTheIdentifierIgnoringCase) {
  TAiChatList list;
  list.CreateNewChat(QStringLiteral("q"), QStringLiteral("{ABC-DEF}"));
  EXPECT_TRUE(list.SetTitle(QStringLiteral("{abc-def}"), QStringLiteral("Late orders")));
  EXPECT_EQ(list.Entries()[1].title, QStringLiteral("Late orders"));
  EXPECT_FALSE(list.SetTitle(QStringLiteral("[ + ]"), QStringLiteral("x")));  // never the new-chat entry
  EXPECT_EQ(list.Entries()[0].title, QStringLiteral("New chat"));
}

TEST(AiChatListTest, TheStartingTitleIsCutAtFiftyCharacters) {
  const QString fifty(50, QLatin1Char('a'));
  EXPECT_EQ(ChatTitleOfQuestion(QStringLiteral("  ") + fifty + QStringLiteral("  ")), fifty);
  EXPECT_EQ(ChatTitleOfQuestion(fifty + QStringLiteral("b")), fifty + QStringLiteral("..."));
  const QString id = GetUniqueID();
  EXPECT_EQ(id.size(), 38);
  EXPECT_EQ(id, id.toUpper());
  EXPECT_TRUE(id.startsWith(QLatin1Char('{')));
}
