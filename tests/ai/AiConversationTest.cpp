// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation's texts and its limits, against the loopback fake service.
#include "AiTestSupport.h"

#include "ai/AiChatBackend.h"
#include "ai/AiConversation.h"
#include "ai/AiQuestion.h"
#include "foundation/config/AiSettings.h"

#include <QFile>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;
using AiConversationTest = TAiServiceTest;


// With no variables the question is the table list line, a blank line and the user request, joined
// by CRLF; once the host holds variables, a "What we know:" block between them lists each one as
// "name: value" in the order given, with non-ASCII text kept as is.
TEST_F(AiConversationTest, TheFullQuestionHasTheKnownVariablesOnlyWhenThereAreAny) {
  // A host left at its defaults gives the "the database is empty" table line.
  TRecordingHost host;
  EXPECT_EQ(BuildQuestionFull(QStringLiteral("Why?"), host),
            QStringLiteral("List of all tables in the database: the database is empty\r\n\r\nUser request:\r\nWhy?"));
  // The second variable holds a non-ASCII letter, so the expected block shows both the insertion
  // order and the character passed through unchanged.
  host.variables = {{QStringLiteral("@TableName"), QStringLiteral("orders")}, {QStringLiteral("@Error"), QStringLiteral("bad á")}};
  EXPECT_EQ(BuildQuestionFull(QStringLiteral("Why?"), host),
            QStringLiteral("List of all tables in the database: the database is empty\r\n\r\nWhat we know:\r\n@TableName: orders\r\n"
                           "@Error: bad á\r\n\r\nUser request:\r\nWhy?"));
}

// The host's lines already hold an earlier exchange, so the question counts as a follow-up: the
// prompt sent is only the typed text, without the table list or the variables that
// BuildQuestionFull would add.
TEST_F(AiConversationTest, AFollowUpGoesAsTypedWithoutVariables) {
  // One answer without an action, so the conversation ends after a single request.
  service->QueueJson(R"({"text_response":"Sure."})");
  TRecordingHost host;
  host.variables = {{QStringLiteral("@TableName"), QStringLiteral("orders")}};
  host.lines = {QStringLiteral("user: first"), QStringLiteral("AI: one"), QStringLiteral("user: and now?")};
  const TAiQuestionOutcome outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("and now?"), false, host, flags);
  EXPECT_TRUE(outcome.success);
  EXPECT_TRUE(outcome.title.isEmpty());
  ASSERT_EQ(service->Requests().size(), 1);
  EXPECT_EQ(PromptOf(service->Requests()[0].body), QStringLiteral("and now?"));
  // The answer's text becomes the chat's last "AI" line, and the host records exactly one clearing
  // of the question.
  EXPECT_EQ(host.Lines(QStringLiteral("AI")).last(), QStringLiteral("Sure."));
  EXPECT_EQ(host.questionClears, 1);
}

// Every one of the 100 answers asks for function f, so the chain keeps following up; it starts at
// depth 1 and reaches depth 100 with the hundredth answer, whose action is ignored and whose text
// "step 100" becomes the final answer.
TEST_F(AiConversationTest, AtDepth100TheRequestIsIgnoredAndItsTextIsFinal) {
  // The answers are numbered 1 to 100 so the final text shows which request ended the chain.
  for (int i = 1; i <= 100; ++i)
    service->QueueJson(QByteArray(R"({"text_response":"step )") + QByteArray::number(i) +
                       R"(","action":{"command":"need_function","parameter":["f"]}})");
  TRecordingHost host;
  host.lines = {QStringLiteral("user: go")};
  QString answer;
  // The fourth argument is the starting depth; the last argument receives the final text.
  EXPECT_TRUE(SendAIRequest({QStringLiteral("en")}, QStringLiteral("go"), 1, true, host, flags, &answer));
  EXPECT_EQ(answer, QStringLiteral("step 100"));
  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 100);
  // The second request's prompt is the program's reply to need_function: it names the asked-for
  // functions and reports that f does not exist in the host.
  EXPECT_EQ(PromptOf(requests[1].body), QStringLiteral("Tu sú požadované funkcie: f.\r\n\r\n\r\nFunkcia f neexistuje\r\n"));
  // Each of the 99 followed actions leaves one "Kestrel" line; the hundredth answer adds none
  // because its action is not followed.
  EXPECT_EQ(host.Lines(QStringLiteral("Kestrel")).size(), 99);
  // "step 100" is written once and stays the chat's last line, so the final text is not added a
  // second time.
  EXPECT_EQ(host.Lines(QStringLiteral("AI")).count(QStringLiteral("step 100")), 1);
  EXPECT_EQ(host.lines.last(), QStringLiteral("AI: step 100"));
}

// need_schema with an empty parameter list sends no follow-up: its text closes the chain, and the
// chat holds just the user line and that text.
TEST_F(AiConversationTest, ARequestWithoutParametersEndsWithItsText) {
  service->QueueJson(R"({"text_response":"No tables needed.","action":{"command":"need_schema","parameter":[]}})");
  TRecordingHost host;
  host.lines = {QStringLiteral("user: q")};
  EXPECT_TRUE(SendAIRequest({QStringLiteral("en")}, QStringLiteral("q"), 1, true, host, flags));
  EXPECT_EQ(host.lines, (QStringList{QStringLiteral("user: q"), QStringLiteral("AI: No tables needed.")}));
}

// One failure, one message: the question's end names it (with the raw text); the
// conversation itself adds no "System" lines.
TEST_F(AiConversationTest, AnEmptyOrUnusableAnswerIsOneFailureWithTheRawText) {
  // Each RunAiQuestion below takes one queued answer in order: first valid JSON with no text, then
  // blank spaces only.
  service->QueueJson(R"({"unexpected":true})");
  service->QueueJson("  ");
  TRecordingHost host;
  host.lines = {QStringLiteral("user: q")};
  const TAiQuestionOutcome unusable = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("q"), false, host, flags);
  EXPECT_FALSE(unusable.success);
  // The error quotes the raw body after a CRLF so the user sees what the service actually sent.
  EXPECT_EQ(unusable.error, QStringLiteral("The AI service's answer holds no text:\r\n{\"unexpected\":true}"));
  const TAiQuestionOutcome empty = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("q"), false, host, flags);
  EXPECT_EQ(empty.error, QStringLiteral("The AI service sent an empty answer."));
  EXPECT_TRUE(host.Lines(QStringLiteral("System")).isEmpty());
}

// After trimming, the typed text starts with "agent:", so it is handled as an agent question: the
// chat is cleared, the user line is rewritten as "AGENT:Tuner", and, with no open database, the
// lookup fails with an ERROR line from "Kestrel".
TEST_F(AiConversationTest, AnAgentQuestionWithoutAnOpenDatabaseFindsNoAgent) {
  TRecordingHost host;
  host.lines = {QStringLiteral("user: earlier")};
  const TAiQuestionOutcome outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("  agent: Tuner "), false, host, flags);
  EXPECT_FALSE(outcome.success);
  // The outcome error stays empty because the chat line already carries the message; the service
  // gets no request.
  EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
  EXPECT_EQ(host.chatClears, 1);
  EXPECT_EQ(host.lines, (QStringList{QStringLiteral("user: AGENT:Tuner"), QStringLiteral("Kestrel: ERROR: Agent Tuner not found.")}));
  EXPECT_EQ(host.questionClears, 1);
  EXPECT_TRUE(service->Requests().isEmpty());
}

// Wraps content in the chat completions reply shape: one choice whose message has the role
// assistant and the given content.
QByteArray ChatAnswer(const std::string& content) {
  return QByteArray::fromStdString(json{{"choices", json::array({json{{"message", json{{"role", "assistant"}, {"content", content}}}}})}}.dump());
}

// A host the user set gets only a token the user stored, never the AI service's own.
TEST_F(AiConversationTest, ALocalChatEndpointGetsNoTokenButOneTheUserStored) {
  // The file is written by hand, without the Token line that WriteAiSettings adds, so no user
  // token is stored.
  QFile file(AiSettingsFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[AI]\nHost=" + service->Address().toUtf8() + "\nProtocol=chat\nModel=m\n");
  file.close();
  // Drops the turns the chat backend keeps, so this request starts a fresh message list.
  ForgetChatTurns();
  service->QueueJson(ChatAnswer("Hello."));
  TRecordingHost host;
  QString answer;
  EXPECT_TRUE(SendAIRequest({QStringLiteral("en")}, QStringLiteral("hi"), 1, true, host, flags, &answer));
  ASSERT_EQ(service->Requests().size(), 1);
  // With no stored token, the request to the host the user set carries no Authorization header at
  // all.
  EXPECT_EQ(service->Requests()[0].Header("Authorization"), QByteArray());
}

// The first reply's content is itself an answer object asking for f, so it drives a follow-up; the
// second reply is plain text, which becomes the final answer.
TEST_F(AiConversationTest, TheLocalChatBackendCarriesTheChainAndTheEarlierTurns) {
  WriteAiSettings(service->Address(), "Protocol=chat\nModel=tiny-model\n");
  ForgetChatTurns();
  service->QueueJson(ChatAnswer(R"({"text_response":"Which routine?","action":{"command":"need_function","parameter":["f"]}})"));
  service->QueueJson(ChatAnswer("It does nothing."));
  TRecordingHost host;
  host.engine = QStringLiteral("mysql");
  host.lines = {QStringLiteral("user: explain f")};
  QString answer;
  EXPECT_TRUE(SendAIRequest({QStringLiteral("de")}, QStringLiteral("explain f"), 1, true, host, flags, &answer));
  EXPECT_EQ(answer, QStringLiteral("It does nothing."));
  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].path, QByteArray("/v1/chat/completions"));
  // The bearer token is the "test-token" that WriteAiSettings stores.
  EXPECT_EQ(requests[0].Header("Authorization"), QByteArray("Bearer test-token"));
  const json first = json::parse(requests[0].body.toStdString());
  EXPECT_EQ(first.at("model"), "tiny-model");
  // The first request holds the system instruction and the user's single turn.
  ASSERT_EQ(first.at("messages").size(), 2U);
  EXPECT_EQ(first["messages"][0]["role"], "system");
  const std::string instruction = first["messages"][0]["content"].get<std::string>();
  // The instruction names the host's engine and the question's language, each in quotes, and
  // mentions the need_data command.
  EXPECT_NE(instruction.find("\"mysql\""), std::string::npos);
  EXPECT_NE(instruction.find("\"de\""), std::string::npos);
  EXPECT_NE(instruction.find("need_data"), std::string::npos);
  EXPECT_EQ(first["messages"][1], (json{{"role", "user"}, {"content", "explain f"}}));
  const json second = json::parse(requests[1].body.toStdString());
  // The second request repeats the system instruction and the first user turn, then adds the
  // assistant's first reply and the follow-up prompt as a new user turn, four messages in all.
  ASSERT_EQ(second.at("messages").size(), 4U);
  EXPECT_EQ(second["messages"][1], first["messages"][1]);
  EXPECT_EQ(second["messages"][2]["role"], "assistant");
  EXPECT_EQ(second["messages"][3]["content"], "Tu sú požadované funkcie: f.\r\n\r\n\r\nFunkcia f neexistuje\r\n");
  EXPECT_EQ(host.Lines(QStringLiteral("AI")), (QStringList{QStringLiteral("Which routine?"), QStringLiteral("It does nothing.")}));
  // Clears the kept turns again so later tests do not inherit this chain.
  ForgetChatTurns();
}

TEST(AiChatBackend, ContentThatIsNoObjectBecomesTheAnswerText) {
  EXPECT_EQ(ChatContentAsAnswer(QStringLiteral(R"( {"text_response":"x"} )")), QStringLiteral(R"( {"text_response":"x"} )"));
  EXPECT_EQ(ChatContentAsAnswer(QStringLiteral("plain á")), QStringLiteral(R"({"text_response":"plain \u00e1"})"));
  EXPECT_EQ(ChatContentAsAnswer(QStringLiteral("[1]")), QStringLiteral(R"({"text_response":"[1]"})"));
  // An answer object a model put into a code fence of its own is the object.
  EXPECT_EQ(ChatContentAsAnswer(QStringLiteral("```json\n{\"text_response\":\"x\"}\n```")), QStringLiteral(R"({"text_response":"x"})"));
  // A fence tagged with another language is not unwrapped: the whole fenced text becomes the
  // answer text.
  EXPECT_EQ(ChatContentAsAnswer(QStringLiteral("```sql\nSELECT 1\n```")),
            QStringLiteral(R"({"text_response":"```sql\nSELECT 1\n```"})"));
}

}  // namespace
