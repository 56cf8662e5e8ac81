// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatParse.h"

#include "ai/TChatMessage.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
// A block as "text:" + text or "code(language):" + code.
QStringList Blocks(const TChatMessage& message) {
  QStringList out;
  for (const auto& block : message.FBlocks) {
    // The static_cast relies on FBlockType agreeing with the block's real class, and any block
    // that is not text is read as code.
    if (block->FBlockType == cbtText) {
      out << QStringLiteral("text:") + static_cast<const TTextChatBlock&>(*block).FText;
    } else {
      const auto& code = static_cast<const TCodeChatBlock&>(*block);
      out << QStringLiteral("code(%1):%2").arg(code.FLanguage, code.FCode);
    }
  }
  return out;
}

// One split case: a label, the raw answer text, and the expected blocks in Blocks' "text:" /
// "code(lang):" form.
struct TSplitCase {
  const char* name;
  const char* raw;
  QStringList blocks;
};

class ChatSplitTest : public ::testing::TestWithParam<TSplitCase> {};

// Each case parses into a fresh AI message, so blocks from earlier cases cannot pile up.
TEST_P(ChatSplitTest, SplitsIntoTextAndCodeBlocks) {
  TChatMessage message(QStringLiteral("AI"));
  ParseChatGPTResponse(QString::fromUtf8(GetParam().raw), message);
  EXPECT_EQ(Blocks(message), GetParam().blocks);
}

// Text running into a fence on the same line still splits, and a fence with no language gets
// "text". An unclosed fence keeps code to the end with its breaks rewritten as CR LF, while an
// empty fence pair or white space alone yields no blocks. Indentation and trailing blanks around
// fences are trimmed. CR, LF and CR LF breaks give the same blocks, and markup is kept as plain
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChatSplitTest,
    ::testing::Values(
        TSplitCase{"word then inline sql fence", "Here```sql\nSELECT * FROM orders\n```",
                   {"text:Here", "code(sql):SELECT * FROM orders"}},
        TSplitCase{"fence without language", "```\nplain\n```", {"code(text):plain"}},
        TSplitCase{"unclosed fence", "Try\n```sql\nSELECT 1\nFROM t", {"text:Try", "code(sql):SELECT 1\r\nFROM t"}},
        TSplitCase{"empty fence pair", "```sql\n```", {}},
        TSplitCase{"white space only", " \r\n\t ", {}},
        TSplitCase{"text around code", "a\n```js\nx()\n```\nb", {"text:a", "code(js):x()", "text:b"}},
        TSplitCase{"indented fence and trailing blanks", "  ```  py  \nprint(1)  \n  ```", {"code(py):print(1)"}},
        TSplitCase{"CR line breaks", "a\r```sql\rSELECT 1\r```\rb", {"text:a", "code(sql):SELECT 1", "text:b"}},
        TSplitCase{"LF line breaks", "a\n```sql\nSELECT 1\n```\nb", {"text:a", "code(sql):SELECT 1", "text:b"}},
        TSplitCase{"CR LF line breaks", "a\r\n```sql\r\nSELECT 1\r\n```\r\nb",
                   {"text:a", "code(sql):SELECT 1", "text:b"}},
        TSplitCase{"markup stays text", "<b>x</b> <img src=y>", {"text:<b>x</b> <img src=y>"}}),
    TCaseName());

struct TNormalizeCase {
  const char* name;
  const char* text;
  const char* normalized;
};

class NormalizeFencesTest : public ::testing::TestWithParam<TNormalizeCase> {};

// A fence that does not start a line gets a blank line (two CR LF) before it, fences already at a
// line start are left alone, and blank input becomes empty.
TEST_P(NormalizeFencesTest, EveryFenceStartsALine) {
  EXPECT_EQ(NormalizeMarkdownCodeBlocks(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().normalized));
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeFencesTest,
                         ::testing::Values(TNormalizeCase{"blank", "  \n ", ""},
                                           TNormalizeCase{"fence inside a line", "ab```sql", "ab\r\n\r\n```sql"},
                                           TNormalizeCase{"fence at a line start", "a\n```\nb", "a\n```\nb"},
                                           TNormalizeCase{"two fences on one line", "```x```", "```x\r\n\r\n```"}),
                         TCaseName());

// Add*Block returns the block it appended, which is the very object held in FBlocks, so SetText
// through that pointer shows in the list. A code block formats as its language in a "[KÓD (lang)]"
// header, the code, and "[/KÓD]", joined by CR LF.
TEST(TChatMessageTest, CodeBlockFormatsWithItsLanguage) {
  TChatMessage message(QStringLiteral("AI"));
  TCodeChatBlock* code = message.AddCodeBlock(QStringLiteral("sql"), QStringLiteral("SELECT 1"));
  TTextChatBlock* text = message.AddTextBlock(QStringLiteral("hello"));
  EXPECT_EQ(code->GetFormattedOutput(), QStringLiteral("[KÓD (sql)]\r\nSELECT 1\r\n[/KÓD]"));
  EXPECT_EQ(text->GetFormattedOutput(), QStringLiteral("hello"));
  ASSERT_EQ(message.FBlocks.size(), 2u);
  EXPECT_EQ(message.FBlocks[0].get(), code);
  text->SetText(QStringLiteral("bye"));
  EXPECT_EQ(message.FBlocks[1]->GetFormattedOutput(), QStringLiteral("bye"));
}
} // namespace
