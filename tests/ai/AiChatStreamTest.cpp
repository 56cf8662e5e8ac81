// SPDX-License-Identifier: GPL-3.0-or-later
// Answers of a chat endpoint that arrive as a stream: shown as they grow, kept in part when
// the question is stopped, and a whole question run against a loopback chat server.
#include "AiTestSupport.h"

#include "ai/AiChatBackend.h"
#include "ai/AiConversation.h"
#include "ai/AiQuestion.h"
#include "platform/Platform.h"

#include <QThread>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::ordered_json;

// Tests the streaming chat path. StreamEvent wraps one text piece as a server-sent "data:" event
// in the choices/delta form, and Words gives the text expected after n pieces. TFiftyWordStream
// stands in for HTTP, so the tests can see every partial answer and raise the cancel flag part way
// through the stream. The last test sends a whole question to the fake service on a worker thread.
// The fixture forgets chat turns both before and after each test, so earlier turns never reach a
// request.
QByteArray StreamEvent(const std::string& content) {
  return "data: " + QByteArray::fromStdString(json{{"model", "tiny"}, {"choices", json::array({json{{"delta", json{{"content", content}}}}})}}.dump()) +
         "\n\n";
}

QString Words(int count) {
  QStringList words;
  for (int i = 0; i < count; ++i) words << QStringLiteral("w%1").arg(i);
  return words.join(QLatin1Char(' '));
}

// A chat endpoint that streams 50 words, one event each; after `stopAfter` events it presses
// Stop (sets the question's cancel flag).
class TFiftyWordStream : public IHttpSeam {
public:
  // With the default of 0, no stop happens, since i + 1 is never 0.
  explicit TFiftyWordStream(TAiFlags& flags, int stopAfter = 0) : flags_(flags), stopAfter_(stopAfter) {}
  THttpResponse send(const THttpRequest& request) override {
    bodies.append(request.body);
    THttpResponse response{200, {}, {}};
    for (int i = 0; i < 50; ++i) {
      // The first piece is "w0" and each later one " wN", so the first n pieces joined equal
      // Words(n).
      const QByteArray piece = StreamEvent((i == 0 ? "w0" : " w" + std::to_string(i)));
      response.body += piece;
      // A refused piece ends the answer with status 0, the body so far and a Cancelled failure.
      // With stopAfter 10, the flag goes up after the tenth piece, so the eleventh is the first
      // that can be refused.
      if (request.received && !request.received(piece)) return {0, response.body, QStringLiteral("Cancelled"), THttpFailure::Cancelled};
      if (i + 1 == stopAfter_) flags_.cancel = true;
    }
    response.body += "data: [DONE]\n\n";
    // The end marker goes to the callback too, after all fifty pieces.
    if (request.received) request.received("data: [DONE]\n\n");
    return response;
  }
  QList<QByteArray> bodies;

private:
  TAiFlags& flags_;
  int stopAfter_;
};

class AiChatStreamTest : public ::testing::Test {
protected:
  void SetUp() override {
    WriteAiSettings(QStringLiteral("http://127.0.0.1:1"), "Protocol=chat\nModel=tiny\n");
    ForgetChatTurns();
  }
  void TearDown() override { ForgetChatTurns(); }
  TAiFlags flags;
  TRecordingHost host;
};

TEST_F(AiChatStreamTest, FiftyPiecesShowInOrderAndTheWholeAnswerEndsIt) {
  auto http = std::make_unique<TFiftyWordStream>(flags);
  TFiftyWordStream* stream = http.get();
  Platform().setHttp(std::move(http));
  host.lines = {QStringLiteral("user: go")};
  QString answer;
  EXPECT_TRUE(SendAIRequest({QStringLiteral("en")}, QStringLiteral("go"), 1, true, host, flags, &answer));
  ASSERT_EQ(host.partials.size(), 50);
  // Each partial holds all the text received so far, not the single newest piece.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(host.partials[i], Words(i + 1));
  EXPECT_EQ(answer, Words(50));
  EXPECT_EQ(host.Lines(QStringLiteral("AI")), QStringList{Words(50)});
  // Nothing is kept aside when the answer completes.
  EXPECT_TRUE(host.kept.isEmpty());
  ASSERT_EQ(stream->bodies.size(), 1);
  // The single request asked for a stream.
  EXPECT_EQ(json::parse(stream->bodies[0].toStdString()).at("stream"), true);
}

TEST_F(AiChatStreamTest, StopAfterTenPiecesKeepsThoseTen) {
  Platform().setHttp(std::make_unique<TFiftyWordStream>(flags, 10));
  host.lines = {QStringLiteral("user: go")};
  const TAiQuestionOutcome outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("go"), false, host, flags);
  // Stopping is not a failure with text: success is false and the error empty, the ten received
  // words are kept, and no AI or System line is added.
  EXPECT_FALSE(outcome.success);
  EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
  EXPECT_EQ(host.partials.size(), 10);
  EXPECT_EQ(host.kept, Words(10));
  EXPECT_TRUE(host.Lines(QStringLiteral("AI")).isEmpty());
  EXPECT_TRUE(host.Lines(QStringLiteral("System")).isEmpty());
}

// A stand-in for a local model server on the loopback address: it streams the chat's answer
// as server-sent events and answers the one-shot title request whole.
TEST(AiLocalChatServer, AQuestionRunsEndToEnd) {
  const std::unique_ptr<TFakeAiService> server = StartFakeAiService();
  WriteAiSettings(server->Address(), "Protocol=chat\nModel=tiny\n");
  ForgetChatTurns();
  // Streamed requests get the reply in 7-character pieces, 2 ms apart, which cuts the JSON in the
  // middle of keys, so the client must join the text before it parses it. Requests that do not
  // stream, here the title request, get one whole completion.
  server->SetAnswerFunction([](const TFakeAiRequest& request) {
    const json body = json::parse(request.body.toStdString());
    TFakeAiAnswer answer;
    if (body.value("stream", false)) {
      const std::string text = R"({"text_response":"There are ```sql\nSELECT COUNT(*) FROM orders\n``` 3 orders."})";
      for (size_t at = 0; at < text.size(); at += 7) answer.pieces.append(StreamEvent(text.substr(at, 7)));
      answer.pieces.append("data: [DONE]\n\n");
      answer.trickleMs = 2;
    } else {
      answer.body = QByteArray::fromStdString(
          json{{"model", "tiny"}, {"choices", json::array({json{{"message", json{{"role", "assistant"}, {"content", "Orders count"}}}}})}}.dump());
    }
    return answer;
  });
  TAiFlags flags;
  TRecordingHost host;
  TAiQuestionOutcome outcome;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("How many orders?"), true, host, flags);
  }));
  worker->start();
  worker->wait();
  EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
  EXPECT_EQ(outcome.title, QStringLiteral("Orders count"));
  // The shown line is the text_response value, with its code fence intact.
  EXPECT_EQ(host.Lines(QStringLiteral("AI")), QStringList{QStringLiteral("There are ```sql\nSELECT COUNT(*) FROM orders\n``` 3 orders.")});
  ASSERT_GE(host.partials.size(), 2);
  // Partials only ever grow: each one starts with the one before.
  for (qsizetype i = 1; i < host.partials.size(); ++i) EXPECT_TRUE(host.partials[i].startsWith(host.partials[i - 1]));
  EXPECT_EQ(host.partials.last(), host.Lines(QStringLiteral("AI")).first());
  const auto requests = server->Requests();
  // Two requests: the streamed chat first, then the title, both carrying the test token as a
  // bearer header.
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].path, QByteArray("/v1/chat/completions"));
  EXPECT_EQ(requests[0].Header("Authorization"), QByteArray("Bearer test-token"));
  // Turns from this run are forgotten so they cannot reach later tests.
  ForgetChatTurns();
}
}  // namespace
