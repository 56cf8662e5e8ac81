// SPDX-License-Identifier: GPL-3.0-or-later
// "Test" of the AI settings: each way a tried request ends gives its one line, and the models
// of a chat endpoint are read from its list.
#include "ai/AiServiceCheck.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedHttp.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
// One check case: the host, whether the chat protocol is used, the scripted reply, the expected
// result and line, and whether a request should reach the seam.
struct TCheckCase {
  const char* name;
  const char* host;
  bool chat;
  THttpResponse response;
  TAiCheckResult result;
  const char* line;
  bool sent;
};

class AiServiceCheckOutcome : public ::testing::TestWithParam<TCheckCase> {};

// Each case installs a scripted seam holding just its one reply, then checks that the result line
// is a single line and never shows the token.
TEST_P(AiServiceCheckOutcome, SaysInOneLineWhatHappened) {
  const TCheckCase& c = GetParam();
  auto http = std::make_unique<TScriptedHttp>();
  TScriptedHttp* scripted = http.get();
  http->responses.push_back(c.response);
  Platform().setHttp(std::move(http));
  TAiFlags flags;
  const TAiCheck check = CheckAiService({QString::fromUtf8(c.host), c.chat, QStringLiteral("tiny"), QStringLiteral("tok-123")}, flags);
  EXPECT_EQ(check.result, c.result);
  EXPECT_EQ(check.line, QString::fromUtf8(c.line));
  EXPECT_FALSE(check.line.contains(QLatin1Char('\n')));
  EXPECT_FALSE(check.line.contains(QStringLiteral("tok-123")));
  ASSERT_EQ(scripted->requests.size(), c.sent ? 1 : 0);
  if (!c.sent) return;
  const THttpRequest& request = scripted->requests[0];
  // A chat check posts to /v1/chat/completions and the service's own check to /kestrel; both ask
  // for max_tokens 5, and only the chat check names the model.
  EXPECT_EQ(request.url, QString::fromUtf8(c.host) + (c.chat ? QStringLiteral("/v1/chat/completions") : QStringLiteral("/kestrel")));
  const auto body = nlohmann::json::parse(request.body.toStdString());
  EXPECT_EQ(body.at("max_tokens"), 5);
  if (c.chat) {
    EXPECT_EQ(body.at("model"), "tiny");
  }
}

// The reply names model tiny-q4, not the requested "tiny", so the line reports the model that
// actually answered.
const QByteArray kChatReply = QByteArrayLiteral(R"({"model":"tiny-q4","choices":[{"message":{"role":"assistant","content":"OK"}}]})");

// A refusal quotes the service's error message on one line with the token replaced by "(token)";
// each transport failure kind has its own phrase with the seam's text in parentheses; a plain-http
// remote host is not sent, and the line repeats the refusal with the refused URL.
INSTANTIATE_TEST_SUITE_P(
    Cases, AiServiceCheckOutcome,
    ::testing::Values(
        TCheckCase{"chat answered", "http://127.0.0.1:8080", true, {200, kChatReply, {}}, TAiCheckResult::Answered,
                   "Answered by model tiny-q4.", true},
        TCheckCase{"own service answered", "https://ai.example.com", false, {200, R"({"text_response":"OK"})", {}},
                   TAiCheckResult::Answered, "Answered.", true},
        TCheckCase{"refused with the service's message", "https://ai.example.com", true,
                   {401, R"({"error":{"message":"Invalid token tok-123\nsee docs"}})", QStringLiteral("HTTP status 401")},
                   TAiCheckResult::Refused, "Refused with status 401: Invalid token (token) see docs", true},
        TCheckCase{"no chat message", "http://localhost:1234", true, {200, "<html>hello</html>", {}}, TAiCheckResult::Refused,
                   "The address answered, but not as a chat endpoint: <html>hello</html>", true},
        TCheckCase{"connect", "http://127.0.0.1:9", true,
                   {0, {}, QStringLiteral("Connection refused"), THttpFailure::Connect}, TAiCheckResult::NoAnswer,
                   "No answer: could not connect (Connection refused).", true},
        TCheckCase{"tls", "https://ai.example.com", false,
                   {0, {}, QStringLiteral("SSL handshake failed"), THttpFailure::Tls}, TAiCheckResult::NoAnswer,
                   "No answer: the secure connection failed (SSL handshake failed).", true},
        TCheckCase{"time-out", "https://ai.example.com", false,
                   {0, {}, QStringLiteral("No complete answer from ai.example.com within 60 s"), THttpFailure::Timeout},
                   TAiCheckResult::NoAnswer, "No answer: time limit reached (No complete answer from ai.example.com within 60 s).", true},
        TCheckCase{"plain http elsewhere", "http://192.168.1.5", true, {}, TAiCheckResult::NotSent,
                   "Not sent: The AI service must be reached over https (plain http only on this computer: 127.0.0.1, ::1, "
                   "localhost); nothing was sent to http://192.168.1.5/v1/chat/completions. Check the address on the \"AI\" "
                   "page of Options (F12).",
                   false}),
    TCaseName());

// A seam whose answer waits until the test's flags ask to stop, as a silent service does.
class TSilentHttp : public IHttpSeam {
public:
  // Keeps reporting progress until the progress callback returns false, then answers as cancelled,
  // so the call ends only through the caller's flags.
  THttpResponse send(const THttpRequest& request) override {
    while (request.progress(0, -1)) {
    }
    return {0, {}, QStringLiteral("Cancelled"), THttpFailure::Cancelled};
  }
};

// The cancel flag is already set, so the first progress call ends the loop and the check reports
// Stopped.
TEST(AiServiceCheck, StopEndsTheTest) {
  Platform().setHttp(std::make_unique<TSilentHttp>());
  TAiFlags flags;
  flags.cancel = true;
  const TAiCheck check = CheckAiService({QStringLiteral("https://ai.example.com"), false, {}, {}}, flags);
  EXPECT_EQ(check.result, TAiCheckResult::Stopped);
  EXPECT_EQ(check.line, QStringLiteral("Stopped."));
}

// FetchAiModels sends GET to /v1/models with the bearer token and no body; it keeps the string ids
// in order and drops the numeric id and the repeated one, and the second call's 404 gives an empty
// list.
TEST(AiServiceCheck, TheModelsListFillsFromTheEndpointOrStaysEmpty) {
  auto http = std::make_unique<TScriptedHttp>();
  TScriptedHttp* scripted = http.get();
  http->responses.push_back({200, R"({"object":"list","data":[{"id":"llama3"},{"id":"qwen2.5"},{"id":7},{"id":"llama3"}]})", {}});
  http->responses.push_back({404, "not here", QStringLiteral("HTTP status 404")});
  Platform().setHttp(std::move(http));
  TAiFlags flags;
  const TAiEndpoint endpoint{QStringLiteral("http://127.0.0.1:11434"), true, {}, QStringLiteral("t")};
  EXPECT_EQ(FetchAiModels(endpoint, flags), (QStringList{QStringLiteral("llama3"), QStringLiteral("qwen2.5")}));
  EXPECT_EQ(scripted->requests[0].method, QStringLiteral("GET"));
  EXPECT_EQ(scripted->requests[0].url, QStringLiteral("http://127.0.0.1:11434/v1/models"));
  EXPECT_TRUE(scripted->requests[0].body.isEmpty());
  // The bearer token is the request's first header.
  EXPECT_EQ(scripted->requests[0].headers.value(0).second, QByteArrayLiteral("Bearer t"));
  EXPECT_TRUE(FetchAiModels(endpoint, flags).isEmpty());
}
}  // namespace
