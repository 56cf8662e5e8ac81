// SPDX-License-Identifier: GPL-3.0-or-later
// Stored AI agents in the main window: a refresh of the tables finds agents made meanwhile,
// and an "AGENT:" question runs through the assistant against the loopback fake service.
#include "ai/AiTestSupport.h"
#include "ai/TChatMessage.h"
#include "ai/widgets/TAI.h"
#include "ai/widgets/TChatVCL.h"
#include "catalog/AiAgentTables.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "foundation/config/AiSettings.h"
#include "foundation/sql/SqlErrors.h"
#include "query/widgets/TsqlMemo2.h"
#include "support/TestText.h"
#include "ui/main/DemoShopWindow.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The assistant's directory is emptied before each test, so the first saved chat history is
// written as 1.txt; the fake AI service starts after the base fixture has run its own SetUp.
class TMainAgentsTest : public TDemoShopWindowTest {
protected:
  void SetUp() override {
    QDir(TAI::Directory()).removeRecursively();
    SetAiOpenOnStart(false);
    TDemoShopWindowTest::SetUp();
    service = StartFakeAiService();
  }
  void TearDown() override {
    // The window is destroyed before the base fixture's TearDown, so nothing in the window
    // outlives what the base fixture releases.
    main.reset();
    TDemoShopWindowTest::TearDown();
  }
  // Builds the agent tables and adds one agent, Tuner, with id 7 and a single step whose prompt is
  // "Tune.".
  void AddTuner() {
    CreateAgentTables(*db);
    RunOrFail(*db, QStringLiteral("INSERT INTO _ai_agent (id, name, description) VALUES (7, 'Tuner', '')"));
    RunOrFail(*db, QStringLiteral("INSERT INTO _ai_agent_step (_aiagent_id, step_number, prompt) VALUES (7, 1, 'Tune.')"));
  }
  // Sends the question from the assistant's editor and waits for its end.
  void Ask(const QString& question) {
    TAI* ai = main->Assistant();
    ai->Question()->setText(question);
    ai->btnSendClick();
    // The send runs asynchronously, so the helper waits up to 30 seconds for RequestRunning to
    // turn false; the ASSERT returns only from this helper, so the calling test carries on
    // afterwards.
    ASSERT_TRUE(QTest::qWaitFor([ai] { return !ai->RequestRunning(); }, 30000));
  }
  // Flattens each chat message into "role: block|block", joining the formatted output of its
  // blocks with '|', so whole transcripts can be compared as string lists.
  QStringList ChatLines() const {
    QStringList lines;
    for (const auto& message : main->Assistant()->Chat()->Messages()) {
      QStringList blocks;
      for (const auto& block : message->FBlocks) blocks << block->GetFormattedOutput();
      lines << message->FRole + QStringLiteral(": ") + blocks.join(QStringLiteral("|"));
    }
    return lines;
  }

  std::unique_ptr<TFakeAiService> service;
};

TEST_F(TMainAgentsTest, RefreshingTheTablesFindsAgentsMadeAfterAFailedLoad) {
  // The agent tables do not exist yet, so loading the agents throws.
  EXPECT_THROW(db->GetAgents(), ESqlError);
  AddTuner();
  // Adding the tables does not help on its own: after the failed load, the lookup still finds
  // nothing.
  EXPECT_EQ(db->GetAgentByName(QStringLiteral("tuner")), nullptr);
  // Refreshing the tables drops the cached agent list, which leaves db->agents null, so the next
  // lookup reads the tables anew.
  main->RefreshTables(false);
  EXPECT_EQ(db->agents, nullptr);
  // The lookup by the lower-case name "tuner" finds the agent stored as "Tuner", together with its
  // one step.
  const TAiAgent* agent = db->GetAgentByName(QStringLiteral("tuner"));
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->FSteps.size(), 1U);
}

TEST_F(TMainAgentsTest, AnAgentQuestionShowsTheRunAndKeepsItInTheHistory) {
  AddTuner();
  // One queued reply is enough, because Tuner has a single step and so makes one request.
  service->QueueJson(R"({"data":{"text_response":"Tuned it."}})");
  Ask(QStringLiteral("AGENT: tuner"));
  // The question is echoed without the space after "AGENT:", followed by a start line, the step's
  // prompt under the AGENT role, and the service's reply.
  EXPECT_EQ(ChatLines(), (QStringList{QStringLiteral("user: AGENT:tuner"), QStringLiteral("Kestrel: Starting agent Tuner"),
                                      QStringLiteral("AGENT: Tune."), QStringLiteral("AI: Tuned it.")}));
  EXPECT_TRUE(main->Assistant()->Question()->text().isEmpty());
  // The history file ends each line with CRLF.
  const QString history = ReadAll(QDir(TAI::Directory()).filePath(QStringLiteral("1.txt")));
  EXPECT_TRUE(history.contains(QStringLiteral("AI: Tuned it.\r\n"))) << history.toStdString();

  // An unknown agent: the not-found line, then the worker's error.
  Ask(QStringLiteral("AGENT: nobody"));
  // An unknown agent sends nothing to the service, so the request count is still the one request
  // from Tuner's run.
  EXPECT_EQ(ChatLines(), (QStringList{QStringLiteral("user: AGENT:nobody"), QStringLiteral("Kestrel: ERROR: Agent nobody not found."),
                                      QStringLiteral("System: Error receiving response from AI service.")}));
  EXPECT_EQ(service->Requests().size(), 1);
}

TEST_F(TMainAgentsTest, AnAgentTypedIntoAChatRunsInAChatOfItsOwn) {
  AddTuner();
  // Two responses are queued before the plain question, and the agent's reply is queued only after
  // that question has finished.
  service->QueueJson(R"({"data":{"text_response":"Hi there."}})");
  service->QueueJson(R"({"text_response":"Greeting"})");
  Ask(QStringLiteral("Hello"));
  service->QueueJson(R"({"data":{"text_response":"Tuned it."}})");
  Ask(QStringLiteral("agent: Tuner"));
  QStringList transcripts;
  // Each tab-history entry keeps its whole transcript, and entries are read in the order the
  // history holds them.
  for (const auto& entry : main->Assistant()->TabHistory().Entries()) transcripts << entry.transcript;
  ASSERT_EQ(transcripts.size(), 3);  // the new-chat entry and two chats
  // The plain chat keeps only its own two lines, so the agent's run did not add to it.
  EXPECT_EQ(transcripts[2], QStringLiteral("user: Hello\r\nAI: Hi there.\r\n"));
  EXPECT_TRUE(transcripts[1].endsWith(QStringLiteral("AI: Tuned it.\r\n"))) << transcripts[1].toStdString();
}

}  // namespace
