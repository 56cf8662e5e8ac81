// SPDX-License-Identifier: GPL-3.0-or-later
// Running a stored agent on real engines against the loopback fake AI service: the prompt
// it sends, the chat it shows, and what a missing agent or missing tables give.
#include "AiTestSupport.h"

#include "ai/AiConversation.h"
#include "ai/AiQuestion.h"
#include "catalog/AiAgentTables.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"

#include <QTemporaryDir>

namespace {

// Tests that running a stored agent turns its rows into a single first prompt and then runs the
// service's follow-up requests inside the same conversation, where a DELETE is refused and never
// runs. The fixture starts a fake service for each test. Each test queues JSON answers, asks
// through a TRecordingHost, and checks the requests the service recorded and the chat lines the
// host kept. kTables is the header that opens every first prompt once only the two agent tables
// exist, and the ", " after the last name belongs to the expected text.
const QString kTables = QStringLiteral("List of all tables in the database: _ai_agent, _ai_agent_step, ");

class AiAgentRunLiveTest : public TLiveConnectionTest {
protected:
  // The base setup runs first, then each test gets a fresh fake service, so queued answers and
  // recorded requests do not carry over between tests.
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    service = StartFakeAiService();
  }
  // Both tests ask the same way: English as the only language, the third argument true, and the
  // fixture's shared flags.
  TAiQuestionOutcome Ask(TRecordingHost& host, const QString& question) {
    return RunAiQuestion({QStringLiteral("en")}, question, true, host, flags);
  }
  // Writes the agent row, then its steps in reverse. For prompts {A, B}, B goes in first as step 2
  // and A second as step 1, so the expected prompt order shows that steps follow step_number and
  // not insertion order. Name and prompts are spliced in unquoted, so they must not contain a
  // single quote.
  static void AddAgent(TDb& db, int id, const QString& name, const QStringList& prompts) {
    RunOrFail(db, QStringLiteral("INSERT INTO _ai_agent (id, name, description) VALUES (%1, '%2', '')").arg(id).arg(name));
    // With no prompts, no step rows are written, which is how the "empty" agent is made.
    for (int i = 0; i < prompts.size(); ++i)
      RunOrFail(db, QStringLiteral("INSERT INTO _ai_agent_step (_aiagent_id, step_number, prompt) VALUES (%1, %2, '%3')")
                        .arg(id).arg(prompts.size() - i).arg(prompts[prompts.size() - 1 - i]));
  }

  void SendsTheStepsAsOneQuestion(TDb& db);
  void MissingAgentsAndTables(TDb& db);

  std::unique_ptr<TFakeAiService> service;
  TAiFlags flags;
};

void AiAgentRunLiveTest::SendsTheStepsAsOneQuestion(TDb& db) {
  CreateAgentTables(db);
  // Both steps carry outer spaces, and the expected prompt shows them trimmed.
  AddAgent(db, 1, QStringLiteral("myagent"), {QStringLiteral("  Count the agents."), QStringLiteral("Then delete them. ")});
  AddAgent(db, 2, QStringLiteral("empty"), {});
  // The first answer asks for a count, the second for a DELETE that gets refused, and the third
  // ends the run; the fourth is kept for the later EMPTY question.
  service->QueueJson(R"({"data":{"text_response":"Counting.","action":{"command":"need_data","parameter":"SELECT count(*) AS n FROM _ai_agent"}}})");
  service->QueueJson(R"({"data":{"text_response":"Deleting.","action":{"command":"need_data","parameter":"DELETE FROM _ai_agent"}}})");
  service->QueueJson(R"({"data":{"text_response":"There are 2 agents; I may not delete them."}})");
  service->QueueJson(R"({"data":{"text_response":"Nothing to do."}})");
  TRecordingHost host;
  host.db = &db;
  host.engine = db.driverId;
  // This earlier line is absent from the expected lines below, so the run starts the chat over.
  host.lines = {QStringLiteral("user: earlier chat")};

  // Lower-case prefix, outer spaces and a different case from the stored "myagent": the prompt
  // shows "AGENT: MyAgent", and the starting line names the stored agent, so the lookup ignores
  // case and outer spaces.
  const TAiQuestionOutcome outcome = Ask(host, QStringLiteral("agent:  MyAgent "));
  EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
  // Even with the third argument true, the agent run yields no title.
  EXPECT_TRUE(outcome.title.isEmpty());
  auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 3);
  // Trimmed steps follow the agent line, joined by CR LF, with nothing after the last step.
  EXPECT_EQ(PromptOf(requests[0].body), kTables + QStringLiteral("\r\n\r\nUser request:\r\nAGENT: MyAgent\r\nCount the agents.\r\nThen delete them."));
  // Two agents exist, so the data reply is the header "n" and the value 2.
  EXPECT_EQ(PromptOf(requests[1].body), QStringLiteral("Result of the requested SELECT:\r\nn\r\n2"));
  EXPECT_EQ(PromptOf(requests[2].body), QStringLiteral("The requested data command was rejected. Only SELECT statements are allowed."));
  // The refused DELETE never ran: both agents are still there.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM _ai_agent")), QStringLiteral("2"));
  // The user line drops the space after the colon ("AGENT:MyAgent"), while the prompt keeps it.
  EXPECT_EQ(host.lines, (QStringList{QStringLiteral("user: AGENT:MyAgent"), QStringLiteral("Kestrel: Starting agent myagent"),
                                     QStringLiteral("AGENT: Count the agents.\r\nThen delete them."), QStringLiteral("AI: Counting."),
                                     QStringLiteral("Kestrel: I am executing the requested data for: SELECT count(*) AS n FROM _ai_agent"),
                                     QStringLiteral("AI: Deleting."),
                                     QStringLiteral("Kestrel: I am executing the requested data for: DELETE FROM _ai_agent"),
                                     QStringLiteral("AI: There are 2 agents; I may not delete them.")}));
  EXPECT_EQ(host.Lines(QStringLiteral("AI")).size(), 3);
  EXPECT_EQ(host.linesAtLastSave, host.lines.size());  // the answer is saved too

  // Without steps: the full question of the agent's line, then CR LF.
  EXPECT_TRUE(Ask(host, QStringLiteral("AGENT:EMPTY")).success);
  requests = service->Requests();
  ASSERT_EQ(requests.size(), 4);
  EXPECT_EQ(PromptOf(requests[3].body), kTables + QStringLiteral("\r\n\r\nUser request:\r\nAGENT: EMPTY\r\n"));
  // The stored lower-case name is shown, not the typed "EMPTY".
  EXPECT_EQ(host.lines.value(1), QStringLiteral("Kestrel: Starting agent empty"));
  // With no steps, the step line is just "AGENT: ".
  EXPECT_EQ(host.lines.value(2), QStringLiteral("AGENT: "));
}

void AiAgentRunLiveTest::MissingAgentsAndTables(TDb& db) {
  TRecordingHost host;
  host.db = &db;
  host.engine = db.driverId;
  // No tables: the driver's error once, then simply no agent.
  TAiQuestionOutcome outcome = Ask(host, QStringLiteral("AGENT: Tuner"));
  EXPECT_FALSE(outcome.success);
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("_ai_agent"))) << outcome.error.toStdString();
  EXPECT_EQ(host.questionClears, 1);
  // The second ask gives no error text, only the not-found line, so the failed lookup is not
  // repeated.
  outcome = Ask(host, QStringLiteral("AGENT: Tuner"));
  EXPECT_FALSE(outcome.success);
  EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
  EXPECT_EQ(host.lines, (QStringList{QStringLiteral("user: AGENT:Tuner"), QStringLiteral("Kestrel: ERROR: Agent Tuner not found.")}));
  // Once made, the agents are found after the tables are refreshed.
  CreateAgentTables(db);
  AddAgent(db, 7, QStringLiteral("Tuner"), {QStringLiteral("Tune.")});
  // The tables and the agent now exist, but the cached lookup still finds nothing.
  EXPECT_FALSE(Ask(host, QStringLiteral("AGENT: Tuner")).success);
  // Dropping the cached agent list makes the next ask read the tables again.
  db.agents.reset();
  service->QueueJson(R"({"data":{"text_response":"Tuned."}})");
  EXPECT_TRUE(Ask(host, QStringLiteral("AGENT: Tuner")).success);
  EXPECT_EQ(host.lines.value(1), QStringLiteral("Kestrel: Starting agent Tuner"));
  EXPECT_EQ(host.lines.value(3), QStringLiteral("AI: Tuned."));
  // One request in all: none of the failed asks reached the service.
  EXPECT_EQ(service->Requests().size(), 1);
}

KESTREL_SQLITE_AND_MARIADB_TEST(AiAgentRunLiveTest, SendsTheStepsAsOneQuestion)
KESTREL_SQLITE_AND_MARIADB_TEST(AiAgentRunLiveTest, MissingAgentsAndTables)

}  // namespace
