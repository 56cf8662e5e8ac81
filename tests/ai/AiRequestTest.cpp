// SPDX-License-Identifier: GPL-3.0-or-later
// Requests to the AI service as they leave the program, through the real HTTP seam to a
// loopback fake service.
#include "AiTestSupport.h"

#include "ai/AiConversation.h"
#include "ai/AiError.h"
#include "ai/AiOneShot.h"
#include "ai/AiQuestion.h"
#include "ai/AiRequest.h"
#include "ai/AiServiceAddress.h"
#include "ai/AiUserToken.h"
#include "catalog/TDb.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedHttp.h"
#include "platform/scripted/ScriptedMachine.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "support/CaseName.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <atomic>

namespace {

using AiRequestTest = TAiServiceTest;

TEST_F(AiRequestTest, ChatRequestIsOrderedAsciiWithTheTokenAndNoLimit) {
  service->QueueJson(R"({"text_response":"ok"})");
  // The prompt holds non-ASCII letters, a newline, a tab and quotes, so every kind of escape shows
  // in the expected body.
  const QString answer =
      ExecuteRequest(AsciiJson(BuildRequestJson({QStringLiteral("en")}, QStringLiteral("Koľko áut?\n\t\"x\""),
                                                QStringLiteral("SQLite"), QStringLiteral("{CHAT-1}"))),
                     flags);
  EXPECT_EQ(answer, QStringLiteral(R"({"text_response":"ok"})"));
  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].method, QByteArray("POST"));
  // The service's own protocol posts to /kestrel on the configured host.
  EXPECT_EQ(requests[0].path, QByteArray("/kestrel"));
  EXPECT_EQ(requests[0].Header("Authorization"), QByteArray("Bearer test-token"));
  EXPECT_EQ(requests[0].Header("Content-Type"), QByteArray("application/json"));
  // The token: MD5("76543210") begins "3003"; the serial is the machine id's first 8 digits reversed.
  EXPECT_EQ(requests[0].body, QByteArray(R"({"prompt":"Ko\u013eko \u00e1ut?\n\t\"x\"","engine":"SQLite",)"
                                         R"("userToken":"300376543210","language":"en","chatSession":"{CHAT-1}"})"));
}

// The file is written without a Token line, so the request falls back to the service's built-in
// token.
TEST_F(AiRequestTest, TheServiceGetsItsOwnTokenWhenTheUserStoredNone) {
  QFile file(AiSettingsFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[AI]\nHost=" + service->Address().toUtf8() + "\n");
  file.close();
  service->QueueJson(R"({"text_response":"ok"})");
  ExecuteRequest(QByteArray("{}"), flags);
  ASSERT_EQ(service->Requests().size(), 1);
  EXPECT_EQ(service->Requests()[0].Header("Authorization"), QByteArray("Bearer Kzlorb582_nexq"));
}

// A Language line of spaces only falls back to "en"; each one-shot gets a fresh braced GUID as
// chatSession and a max_tokens limit: 30 for a title, the given 300 for a simple request.
TEST_F(AiRequestTest, OneShotsCarryTheirLimitAFreshChatAndEnglishForABlankLanguage) {
  WriteAiSettings(service->Address(), "Language=  \n");
  TAISettings settings;
  ASSERT_TRUE(LoadAISettings(settings));
  service->QueueJson(R"({"text_response":"Orders by month"})");
  EXPECT_EQ(GenerateTitleFromQuestion(settings, QStringLiteral("Show orders by month"), QStringLiteral("mysql"), flags),
            QStringLiteral("Orders by month"));
  service->QueueJson(R"({"text_response":"x = 1"})");
  EXPECT_EQ(SendSimpleRequest(settings, QStringLiteral("fix"), 300, QStringLiteral("mysql"), flags), QStringLiteral("x = 1"));
  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 2);
  const QRegularExpression title(
      QStringLiteral(R"(^\{"prompt":"ACTION:TITLE Query: Show orders by month","engine":"mysql","userToken":"300376543210",)"
                     R"("language":"en","chatSession":"\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}",)"
                     R"("max_tokens":30\}$)"));
  EXPECT_TRUE(title.match(QString::fromUtf8(requests[0].body)).hasMatch()) << requests[0].body.constData();
  EXPECT_TRUE(QString::fromUtf8(requests[1].body).endsWith(QStringLiteral(R"(,"max_tokens":300})")));
  // Comparing each body from "chatSession" onward shows the two one-shots got different sessions.
  EXPECT_NE(requests[0].body.mid(requests[0].body.indexOf("chatSession")), requests[1].body.mid(requests[1].body.indexOf("chatSession")));
}

// The scripted machine's default id gives the fixed token, and a cleared id gives an empty one;
// GetUniqueID gives a braced, uppercase GUID of 36 characters.
TEST(AiUserToken, MachineIdGivesTheTokenAndNoIdNone) {
  auto machine = std::make_unique<TScriptedMachine>();
  TScriptedMachine* fixed = machine.get();
  Platform().setMachine(std::move(machine));
  EXPECT_EQ(GetUserToken(), QStringLiteral("300376543210"));
  fixed->id.clear();
  EXPECT_EQ(GetUserToken(), QString());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$")).match(GetUniqueID()).hasMatch());
}

// One address case: the Host text from settings, the URL AiServiceUrl should build from it, and
// whether AiServiceUrlRefusal should return empty.
struct TUrlCase {
  const char* name;
  const char* host;
  const char* url;  // the address made of the host
  bool allowed;
};

class AiServiceUrlRule : public ::testing::TestWithParam<TUrlCase> {};

// AiServiceUrl puts https in front of a bare host, drops a trailing slash, lowercases the host
// name and appends the path; a blank host gives an empty URL, which is refused.
TEST_P(AiServiceUrlRule, HttpsOrLoopbackHttpOnly) {
  const TUrlCase& c = GetParam();
  const QUrl url = AiServiceUrl(QString::fromUtf8(c.host), QStringLiteral("/kestrel"));
  EXPECT_EQ(url.toString(), QString::fromUtf8(c.url));
  EXPECT_EQ(AiServiceUrlRefusal(url).isEmpty(), c.allowed) << AiServiceUrlRefusal(url).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AiServiceUrlRule,
    ::testing::Values(TUrlCase{"bare host is https", "ai.example.com", "https://ai.example.com/kestrel", true},
                      TUrlCase{"https with slash", "https://ai.example.com/", "https://ai.example.com/kestrel", true},
                      TUrlCase{"loopback v4", "http://127.0.0.1:8080", "http://127.0.0.1:8080/kestrel", true},
                      TUrlCase{"loopback v6", "http://[::1]:8080", "http://[::1]:8080/kestrel", true},
                      TUrlCase{"localhost", "http://LocalHost:11434", "http://localhost:11434/kestrel", true},
                      TUrlCase{"http elsewhere", "http://192.168.1.5", "http://192.168.1.5/kestrel", false},
                      TUrlCase{"look-alike name", "http://localhost.example.com", "http://localhost.example.com/kestrel", false},
                      TUrlCase{"other scheme", "ftp://ai.example.com", "ftp://ai.example.com/kestrel", false},
                      TUrlCase{"empty", "  ", "", false}),
    TCaseName());

// With the scripted seam recording every request, an empty host and a plain-http remote host each
// make ExecuteRequest throw EAiError before anything is sent.
TEST(AiRequestRefused, NothingIsSentWithoutAnAllowedAddressOrWhenSwitchedOff) {
  auto http = std::make_unique<TScriptedHttp>();
  TScriptedHttp* recorded = http.get();
  Platform().setHttp(std::move(http));
  auto boxes = std::make_unique<TScriptedMessageBoxes>();
  TScriptedMessageBoxes* shown = boxes.get();
  Platform().setMessageBoxes(std::move(boxes));
  TAiFlags flags;
  for (const char* host : {"", "http://ai.example.com"}) {
    WriteAiSettings(QString::fromUtf8(host));
    try {
      ExecuteRequest("{}", flags);
      // Reaching this line means ExecuteRequest returned instead of throwing.
      ADD_FAILURE() << "sent to " << host;
    } catch (const EAiError& error) {
      EXPECT_TRUE(error.Message().contains(QStringLiteral("the address on the \"AI\" page of Options (F12)"))) << error.what();
    }
  }
  // The chat names the setting.
  WriteAiSettings(QString());
  TRecordingHost host;
  host.lines = {QStringLiteral("user: hello")};
  // With no host set, the question's outcome carries the host-missing message as its error.
  const TAiQuestionOutcome outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("hello"), false, host, flags);
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(outcome.error, AiHostMissingMessage());
  EXPECT_TRUE(host.Lines(QStringLiteral("System")).isEmpty());  // the question's end says it, once
  // Switched off: the box, and nothing asked.
  WriteAiSettings(QStringLiteral("https://ai.example.com"), "Enabled=0\n");
  TDb db;
  // With Enabled=0, GenerateSqlCondition returns an empty text and shows exactly one message box.
  EXPECT_EQ(GenerateSqlCondition(db, QStringLiteral("t"), QStringLiteral("SELECT 1"), QStringLiteral("e"), flags), QString());
  ASSERT_EQ(shown->shown.size(), 1);
  EXPECT_EQ(shown->shown[0].text, QStringLiteral("AI features are disabled in settings."));
  // The seam recorded no request across all the cases above, the two ExecuteRequest calls
  // included.
  EXPECT_TRUE(recorded->requests.isEmpty());
}

TEST_F(AiRequestTest, AStatusOtherThan200IsAnErrorWithTheBody) {
  // The service answers with status 500 and this body; the error joins the status and the body
  // with CRLFs.
  service->Queue({500, QByteArrayLiteral("server á broke"), 0, false});
  try {
    ExecuteRequest("{}", flags);
    ADD_FAILURE() << "no error";
  } catch (const EAiError& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("AI request failed:\r\n500\r\n\r\nserver á broke"));
  }
}

// A redirect is not followed: the request and its token would go to an address that was
// never checked. The answer counts as a failed request.
TEST_F(AiRequestTest, ARedirectIsNotFollowed) {
  // A second fake service that the redirect points to; it must receive nothing.
  TFakeAiService elsewhere;
  service->SetRedirectLocation((elsewhere.Address() + QStringLiteral("/kestrel")).toUtf8());
  service->Queue({307, {}, 0, false});
  try {
    ExecuteRequest("{}", flags);
    ADD_FAILURE() << "no error";
  } catch (const EAiError& error) {
    EXPECT_TRUE(error.Message().startsWith(QStringLiteral("AI request failed:\r\n307"))) << error.Message().toStdString();
  }
  // Exactly one request reached the first service, so the 307 was reported, not retried.
  EXPECT_EQ(service->Requests().size(), 1);
  EXPECT_TRUE(elsewhere.Requests().isEmpty());
}

// The connection is dropped instead of answered: the outcome's error comes from the transport, not
// an empty-answer message, and the chat keeps only the user's line.
TEST_F(AiRequestTest, ADroppedConnectionEndsTheQuestionWithItsErrorAlone) {
  service->Queue({200, {}, 0, true});
  TRecordingHost host;
  host.lines = {QStringLiteral("user: hello")};
  const TAiQuestionOutcome outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("hello"), false, host, flags);
  EXPECT_FALSE(outcome.success);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_FALSE(outcome.error.contains(QStringLiteral("Empty response")));
  EXPECT_EQ(host.lines, QStringList{QStringLiteral("user: hello")});
  // The waiting indicator is stopped at least once even though the question failed.
  EXPECT_GE(host.animationStops, 1);  // the indicator is gone
}

// The answer is held back for 120 s; a worker thread runs the question while this thread sets the
// cancel flag once the request has arrived.
TEST_F(AiRequestTest, ACancelDuringALongWaitEndsTheQuestionSilentlyAtOnce) {
  service->Queue({200, QByteArrayLiteral(R"({"text_response":"late"})"), 120000, false});
  TRecordingHost host;
  host.lines = {QStringLiteral("user: hello")};
  std::atomic<bool> done{false};
  TAiQuestionOutcome outcome;
  // The outcome is written on the worker, and done tells this thread when the worker has finished.
  std::unique_ptr<QThread> worker(QThread::create([&] {
    outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("hello"), true, host, flags);
    done = true;
  }));
  worker->start();
  // The cancel is set only after the service holds the request, so it interrupts the wait for the
  // answer and not the sending.
  ASSERT_TRUE(WaitUntil([&] { return service->Requests().size() == 1; }));
  flags.cancel = true;
  // The wait polls the flags every tenth of a second; far below the 300 s answer time-out.
  EXPECT_TRUE(WaitUntil([&] { return done.load(); }, std::chrono::seconds(5)));
  // Joining the worker before reading the outcome keeps the reads below from racing the worker's
  // write.
  worker->wait();
  EXPECT_FALSE(outcome.success);
  // A cancel ends the question with no error, no title and no added chat line.
  EXPECT_TRUE(outcome.error.isEmpty());
  EXPECT_TRUE(outcome.title.isEmpty());
  EXPECT_EQ(host.lines, QStringList{QStringLiteral("user: hello")});
  EXPECT_EQ(service->Requests().size(), 1);  // no title request either
}

}  // namespace
