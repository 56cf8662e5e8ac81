// SPDX-License-Identifier: GPL-3.0-or-later
// A chat endpoint's streamed answer, cut anywhere, and what the chat shows of it meanwhile.
#include "ai/ChatStream.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
const QByteArray kStream = QByteArrayLiteral(
    ": keep-alive\n\n"
    "data: {\"model\":\"tiny\",\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n"
    "data: {\"model\":\"tiny\",\"choices\":[{\"delta\":{\"content\":\"Hel\"}}]}\r\n\r\n"
    "data: {\"model\":\"tiny\",\"choices\":[{\"delta\":{\"content\":\"lo \\u00e1\"}}]}\n\n"
    "data: [DONE]\n\n");

// Every split point from 1 to size-1 is tried, so cuts inside an event, a line break or an escape
// must still give the same content once both halves are fed.
TEST(ChatStreamTest, PiecesCutAnywhereGiveTheWholeMessage) {
  for (qsizetype cut = 1; cut < kStream.size(); ++cut) {
    TChatStream stream;
    stream.Feed(kStream.left(cut));
    stream.Feed(kStream.mid(cut));
    EXPECT_EQ(stream.Content(), QStringLiteral("Hello á")) << cut;
    EXPECT_TRUE(stream.Done());
  }
  TChatStream stream;
  // Feed reports false while the input so far holds only the keep-alive and the role delta, and
  // true once a feed brings answer text.
  EXPECT_FALSE(stream.Feed(kStream.left(kStream.indexOf("Hel"))));
  EXPECT_TRUE(stream.Feed(kStream.mid(kStream.indexOf("Hel"))));
  EXPECT_EQ(stream.Model(), QStringLiteral("tiny"));
  EXPECT_TRUE(stream.Streamed());
  EXPECT_TRUE(stream.Error().isEmpty());
}

// A plain JSON answer with no "data:" events does not count as streamed. An event with an "error"
// object has its message kept, and it adds no content.
TEST(ChatStreamTest, AWholeAnswerIsNoStreamAndAnErrorEventIsKept) {
  TChatStream whole;
  whole.Feed(QByteArrayLiteral("{\"choices\":[{\"message\":{\"content\":\"x\"}}]}"));
  EXPECT_FALSE(whole.Streamed());
  TChatStream failed;
  failed.Feed(QByteArrayLiteral("data: {\"error\":{\"message\":\"model not loaded\"}}\n\n"));
  EXPECT_EQ(failed.Error(), QStringLiteral("model not loaded"));
  EXPECT_TRUE(failed.Content().isEmpty());
}

struct TShownCase {
  const char* name;
  const char* content;
  const char* shown;
};

class StreamedAnswerShown : public ::testing::TestWithParam<TShownCase> {};

// This is what the chat shows while an answer is still arriving, for the growing content so far.
TEST_P(StreamedAnswerShown, OnlyTheAnswerTextShows) {
  const TShownCase& c = GetParam();
  EXPECT_EQ(StreamedAnswerText(QString::fromUtf8(c.content)), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedAnswerShown,
    ::testing::Values(TShownCase{"plain text", "Use an index.", "Use an index."},
                      TShownCase{"object before its text", "{\"text_resp", ""},
                      TShownCase{"object text so far", "{\"text_response\": \"Line one\\nLine \\\"two", "Line one\nLine \"two"},
                      TShownCase{"escape cut short", "{\"text_response\":\"a\\", "a"},
                      TShownCase{"unicode cut short", "{\"text_response\":\"a\\u00", "a"},
                      TShownCase{"whole object", "{\"text_response\":\"done\",\"action\":{\"command\":\"none\"}}", "done"},
                      TShownCase{"object in a json fence", "```json\n{\"text_response\":\"fenced", "fenced"},
                      TShownCase{"fence line not ended", "```js", ""},
                      TShownCase{"sql fence shows", "```sql\nSELECT 1", "```sql\nSELECT 1"}),
    TCaseName());
}  // namespace
