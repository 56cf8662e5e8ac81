// SPDX-License-Identifier: GPL-3.0-or-later
// The AI agent statements as exact text, with their parameters written in, through the
// recording runner.
#include "CatalogTestSupport.h"

namespace {

// Every statement in these tests goes to the recording runner under the MySQL engine, and
// `statementsWithParams` keeps each one with its parameters already written in, so the expected
// texts are exact MySQL text.
class AiAgentSqlTextTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("mysql"), TEngine::MySql);
  }
};

TEST_F(AiAgentSqlTextTest, LoadingReadsTheAgentsThenEachOnesSteps) {
  // Queued replies are used in order: first the agent list, two rows with the second's description
  // null, then one step list per agent, two steps for agent 3 and none for agent 4.
  runner.QueueRows({"id", "name", "description"}, {{"3", "Tuner", "tunes"}, {"4", "Zed", nullV}});
  runner.QueueRows({"id", "_aiagent_id", "step_number", "prompt"}, {{"5", "3", "1", "a"}, {"6", "3", "2", "b"}});
  runner.QueueRows({"id", "_aiagent_id", "step_number", "prompt"}, {});
  // The expected statements show one agent query ordered by name, then one step query per agent in
  // the order of the agent rows.
  const TAiAgentList& agents = db.GetAgents();
  ASSERT_EQ(agents.size(), 2U);
  EXPECT_EQ(agents[0]->FSteps.size(), 2U);
  // A null description column is read as a null QString.
  EXPECT_EQ(agents[1]->FDescription, QString());
  EXPECT_EQ(runner.statementsWithParams,
            (QStringList{QStringLiteral("SELECT id, name, description  FROM _ai_agent ORDER BY name"),
                         QStringLiteral("SELECT id, _aiagent_id, step_number, prompt FROM _ai_agent_step WHERE _aiagent_id = 3 "
                                        "ORDER BY step_number"),
                         QStringLiteral("SELECT id, _aiagent_id, step_number, prompt FROM _ai_agent_step WHERE _aiagent_id = 4 "
                                        "ORDER BY step_number")}));
}

TEST_F(AiAgentSqlTextTest, SavingSendsTheStatementsInOneTransaction) {
  struct TCase {
    const char* name;
    std::vector<TAiAgentStep> steps;
    QStringList stepStatements;
  };
  // Ids 5 and 9 are stored steps, so they are left out of the DELETE and updated, while id 0 is
  // new and inserted; the apostrophe in "it's" is doubled in the text. When no step has a stored
  // id, the DELETE has no NOT IN clause and drops all of the agent's steps.
  const TCase cases[] = {
      {"kept and new steps",
       {TAiAgentStep{5, 0, 1, QStringLiteral("a")}, TAiAgentStep{0, 0, 2, QStringLiteral("it's")}, TAiAgentStep{9, 0, 3, QStringLiteral("c")}},
       {QStringLiteral("DELETE FROM _ai_agent_step WHERE _aiagent_id = 3 AND id NOT IN (5,9)"),
        QStringLiteral("UPDATE _ai_agent_step SET step_number = 1, prompt = 'a' WHERE id = 5 AND _aiagent_id = 3"),
        QStringLiteral("INSERT INTO _ai_agent_step (_aiagent_id, step_number, prompt) VALUES (3, 2, 'it''s')"),
        QStringLiteral("UPDATE _ai_agent_step SET step_number = 3, prompt = 'c' WHERE id = 9 AND _aiagent_id = 3")}},
      {"no stored step kept",
       {TAiAgentStep{0, 0, 1, QStringLiteral("x")}},
       {QStringLiteral("DELETE FROM _ai_agent_step WHERE _aiagent_id = 3"),
        QStringLiteral("INSERT INTO _ai_agent_step (_aiagent_id, step_number, prompt) VALUES (3, 1, 'x')")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a comparison sees only the statements of that case's save.
    runner.statementsWithParams.clear();
    TAiAgent agent;
    agent.FId = 3;
    agent.FName = QStringLiteral("Tuner");
    agent.FDescription = QStringLiteral("tunes");
    agent.FSteps = c.steps;
    agent.Save(runner);
    // Every save is wrapped the same way: START TRANSACTION and the agent's UPDATE, then the step
    // statements in the order given, then COMMIT.
    QStringList expected{QStringLiteral("START TRANSACTION"),
                         QStringLiteral("UPDATE _ai_agent SET name = 'Tuner', description = 'tunes'  WHERE id = 3")};
    expected << c.stepStatements << QStringLiteral("COMMIT");
    EXPECT_EQ(runner.statementsWithParams, expected);
  }
}

}  // namespace
