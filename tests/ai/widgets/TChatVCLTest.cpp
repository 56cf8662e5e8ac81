// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/widgets/TChatVCL.h"

#include "ai/ChatBlockLook.h"
#include "ai/ChatCodeRun.h"
#include "ai/ChatParse.h"
#include "ai/TChatMessage.h"
#include "ai/widgets/TCodeBlockControl.h"
#include "ai/widgets/TTextBlockControl.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The view is resized 40 pixels wider than this value.
constexpr int kViewWidth = 400;

// Builds a message with the given role and splits the raw reply text into text and code blocks,
// the same way a received reply is split.
std::unique_ptr<TChatMessage> Message(const QString& role, const QString& raw) {
  auto message = std::make_unique<TChatMessage>(role);
  ParseChatGPTResponse(raw, *message);
  return message;
}

// Joins with CRLF like raw replies; for example, Lines(3) is "x\r\nx\r\nx".
QString Lines(int count, const QString& word = QStringLiteral("x")) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << word;
  return lines.join(QStringLiteral("\r\n"));
}

class TChatVCLTest : public ::testing::Test {
protected:
  void SetUp() override {
    view.resize(kViewWidth + 40, 300);
    // The view is shown so the controls get real geometry for the height and width checks.
    view.show();
  }
  // The run hooks are global. They are reset here so hooks set by one test cannot show a Run
  // button in the next.
  void TearDown() override { ChatRunHooks() = TChatRunHooks(); }

  template <class T>
  T* Last() const {
    // Null when the last control is not a T.
    return qobject_cast<T*>(view.Controls().back());
  }
  std::vector<int> Tops() const {
    std::vector<int> tops;
    for (QWidget* control : view.Controls()) tops.push_back(control->y());
    return tops;
  }

  TChatVCL view;
};

TEST_F(TChatVCLTest, HeightsFollowTheWrappedLines) {
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("one line")));
  // One line gives 36. Twenty lines give 180, a height at which the next test shows the text no
  // longer fits and scrolls. A 30-line code block gives 252.
  EXPECT_EQ(Last<TTextBlockControl>()->height(), 36);
  view.AddMessage(Message(QStringLiteral("AI"), Lines(20)));
  EXPECT_EQ(Last<TTextBlockControl>()->height(), 180);
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("```sql\r\n") + Lines(30) + QStringLiteral("\r\n```")));
  EXPECT_EQ(Last<TCodeBlockControl>()->height(), 252);
  // A long line wraps: it takes more than one line at the block's width.
  view.AddMessage(Message(QStringLiteral("AI"), Lines(200, QStringLiteral("word")).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
  EXPECT_GT(Last<TTextBlockControl>()->height(), 36);
  // A block is 16 pixels narrower than the viewport.
  EXPECT_EQ(Last<TTextBlockControl>()->width(), view.viewport()->width() - 16);
}

// A text block shows a scroll bar only when its text does not fit the block.
TEST_F(TChatVCLTest, OnlyATextTooLongForItsBlockScrolls) {
  for (const QString& text : {QStringLiteral("Yes."), QStringLiteral("There are 42 orders."), Lines(3, QStringLiteral("a line"))}) {
    view.AddMessage(Message(QStringLiteral("AI"), text));
    // Events are processed so each memo's layout and scroll-bar visibility are settled before they
    // are checked.
    QCoreApplication::processEvents();
    const QPlainTextEdit* memo = Last<TTextBlockControl>()->TextMemo();
    ASSERT_NE(memo, nullptr);
    EXPECT_FALSE(memo->verticalScrollBar()->isVisible()) << text.toStdString();
  }
  view.AddMessage(Message(QStringLiteral("AI"), Lines(20)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Last<TTextBlockControl>()->TextMemo()->verticalScrollBar()->isVisible());
}

TEST_F(TChatVCLTest, HeadersAndBlocksStackInOrderAndShowTextAsWritten) {
  view.AddMessage(Message(QStringLiteral("user"), QStringLiteral("<b>x</b>")));
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("Here```<img src=y>\r\nSELECT 1\r\n```")));
  // The five controls are the user header and its text block, then the AI header, the text "Here"
  // and the code block.
  ASSERT_EQ(view.Controls().size(), 5u);
  auto* header = qobject_cast<QLabel*>(view.Controls()[0]);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text(), QStringLiteral("USER:"));
  // Plain-text labels and memos show markup-like text literally; the header is the role
  // upper-cased with a colon.
  EXPECT_EQ(header->textFormat(), Qt::PlainText);
  auto* text = qobject_cast<TTextBlockControl*>(view.Controls()[1]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->TextMemo()->toPlainText(), QStringLiteral("<b>x</b>"));
  auto* code = Last<TCodeBlockControl>();
  ASSERT_NE(code, nullptr);
  // The code block's language label is upper-cased and shown as plain text, not rendered.
  EXPECT_EQ(code->LangLabel()->text(), QStringLiteral("<IMG SRC=Y>"));
  EXPECT_EQ(code->LangLabel()->textFormat(), Qt::PlainText);
  const std::vector<int> tops = Tops();
  EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
  // The text block starts below its header by the header's height plus 8, 2 and 4 pixels of margin
  // and gap.
  EXPECT_EQ(tops[1], tops[0] + view.Controls()[0]->height() + 8 + 2 + 4);  // header margins and gaps
}

TEST_F(TChatVCLTest, RemovalRebuildsWithTopsInOrder) {
  view.AddMessage(Message(QStringLiteral("user"), QStringLiteral("question")));
  TChatMessage* middle = view.AddMessage(Message(QStringLiteral("system"), QStringLiteral("Processing request...")));
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("answer\r\n```sql\r\nSELECT 1\r\n```")));
  // Seven controls: header and text for each message, plus the code block of the third.
  ASSERT_EQ(view.Controls().size(), 7u);
  view.RemoveMessage(middle);
  ASSERT_EQ(view.Messages().size(), 2u);
  ASSERT_EQ(view.Controls().size(), 5u);
  const std::vector<int> tops = Tops();
  // No pair in which a top is not below the next one, so the rebuilt tops strictly increase.
  EXPECT_TRUE(std::adjacent_find(tops.begin(), tops.end(), std::greater_equal<>()) == tops.end());
  EXPECT_EQ(qobject_cast<QLabel*>(view.Controls()[2])->text(), QStringLiteral("AI:"));
  view.RemoveMessage(middle);  // no longer held: nothing changes
  EXPECT_EQ(view.Messages().size(), 2u);
  view.RemoveLastMessage();
  // Only the user message's header and text block remain.
  EXPECT_EQ(view.Controls().size(), 2u);
}

TEST_F(TChatVCLTest, UpdateLastMessageTextOnlyForATextBlockLast) {
  view.AddMessage(Message(QStringLiteral("system"), QStringLiteral("Receiving response... 0 KB")));
  view.UpdateLastMessageText(Lines(5));
  auto* text = Last<TTextBlockControl>();
  EXPECT_EQ(text->SourceBlock()->FText, Lines(5));
  // The memo shows LF line ends, while the block keeps the CRLF text; the height is recomputed for
  // 5 lines.
  EXPECT_EQ(text->TextMemo()->toPlainText(), Lines(5).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_EQ(text->height(), TextBlockHeight(5));

  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("```sql\r\nSELECT 1\r\n```")));
  const size_t controls = view.Controls().size();
  view.UpdateLastMessageText(QStringLiteral("changed"));
  // When the last control is a code block, the update does nothing. The control count, the code
  // and the earlier text block all stay as they were.
  EXPECT_EQ(view.Controls().size(), controls);
  EXPECT_EQ(Last<TCodeBlockControl>()->CodeMemo()->toPlainText(), QStringLiteral("SELECT 1"));
  EXPECT_EQ(text->SourceBlock()->FText, Lines(5));
}

TEST_F(TChatVCLTest, ProcessingBlockBlinks) {
  // Even with two dots this counts as a processing message and gets a blink timer.
  view.AddMessage(Message(QStringLiteral("system"), QStringLiteral("Processing request..")));
  auto* text = Last<TTextBlockControl>();
  ASSERT_TRUE(text->IsProcessingMessage());
  const TChatRoleColors colors = ChatRoleColors(QStringLiteral("system"));
  EXPECT_EQ(text->PanelColor(), colors.active);
  EXPECT_TRUE(text->TextMemo()->font().italic());
  auto* timer = text->findChild<QTimer*>(QStringLiteral("BlinkTimer"));
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 700);
  // Each step swaps the panel between the role's active and normal colours, starting from active.
  text->BlinkStep();
  EXPECT_EQ(text->PanelColor(), colors.normal);
  EXPECT_EQ(text->TextMemo()->palette().color(QPalette::Base), colors.normal);
  EXPECT_EQ(text->TextMemo()->palette().color(QPalette::Text), kProcessingTextColor);
  text->BlinkStep();
  EXPECT_EQ(text->PanelColor(), colors.active);

  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("answer")));
  auto* plain = Last<TTextBlockControl>();
  EXPECT_FALSE(plain->IsProcessingMessage());
  // A plain answer gets no timer at all and stays at the role's normal colour.
  EXPECT_EQ(plain->findChild<QTimer*>(), nullptr);
  EXPECT_EQ(plain->PanelColor(), ChatRoleColors(QStringLiteral("AI")).normal);
}

TEST_F(TChatVCLTest, ClearChatKeepsTheQuotaFlag) {
  view.DailyQuota = true;
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("a")));
  view.ClearChat();
  EXPECT_TRUE(view.Messages().empty());
  EXPECT_TRUE(view.Controls().empty());
  EXPECT_TRUE(view.DailyQuota);
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("b")));
  // After clearing, the first new control is laid out from the top again, at 12 pixels.
  EXPECT_EQ(view.Controls().front()->y(), 12);
}

TEST_F(TChatVCLTest, WhiteSpaceOnlyMessageShowsItsHeader) {
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("  \r\n ")));
  // A message of only blanks and line breaks yields its header and no block.
  ASSERT_EQ(view.Controls().size(), 1u);
  EXPECT_EQ(qobject_cast<QLabel*>(view.Controls()[0])->text(), QStringLiteral("AI:"));
}

TEST_F(TChatVCLTest, CopyPutsTheCodeOnTheClipboard) {
  auto clipboardSeam = std::make_unique<TScriptedClipboard>();
  TScriptedClipboard* clipboard = clipboardSeam.get();
  Platform().setClipboard(std::move(clipboardSeam));
  auto boxSeam = std::make_unique<TScriptedMessageBoxes>();
  TScriptedMessageBoxes* boxes = boxSeam.get();
  Platform().setMessageBoxes(std::move(boxSeam));
  // One OK is queued for the confirmation box the copy shows. "unexpected" counts boxes that had
  // no queued answer.
  boxes->queueAnswer(mrOk);
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("```sql\r\nSELECT 1\r\nFROM t\r\n```")));
  Last<TCodeBlockControl>()->CopyButton()->click();
  // The clipboard gets the code without its fence lines, still joined by CRLF.
  EXPECT_EQ(clipboard->text(), QStringLiteral("SELECT 1\r\nFROM t"));
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("The code has been copied to the clipboard."));
  EXPECT_EQ(boxes->unexpected, 0);
}

TEST_F(TChatVCLTest, RunShowsOnlyOnceTheWindowCanRun) {
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("```sql\r\nSELECT 1\r\n```")));
  // Without run hooks, a code block hides its Run button.
  EXPECT_TRUE(Last<TCodeBlockControl>()->RunButton()->isHidden());
  QString opened;
  ChatRunHooks().selectTable = [](const QString&, const QString&) {};
  ChatRunHooks().openQuery = [&opened](const QString& code) { opened = code; };
  view.AddMessage(Message(QStringLiteral("AI"), QStringLiteral("```sql\r\nSELECT 2\r\n```")));
  // The hooks take effect for blocks built after they are set.
  EXPECT_FALSE(Last<TCodeBlockControl>()->RunButton()->isHidden());
  Last<TCodeBlockControl>()->RunButton()->click();
  // With no connection, the code goes to openQuery rather than selectTable.
  EXPECT_EQ(opened, QStringLiteral("SELECT 2"));  // no connection: a query tab
}
} // namespace
