// SPDX-License-Identifier: GPL-3.0-or-later
// AI agents kept in the user's own database, on real engines: loading, saving all or
// nothing, and what happens while the tables are missing.
#include "catalog/AiAgentTables.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "foundation/sql/SqlErrors.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

// Agent 1 "Alpha" with steps 11, 12, 13 (stored out of order), agent 2 "zeta" with step 21.
void FillAgents(TDb& db) {
  // Agents and steps are inserted out of id, name and step order, so a correct load shows that
  // sorting comes from the queries and not from insertion order.
  RunOrFail(db, QStringLiteral("INSERT INTO _ai_agent (id, name, description) VALUES (2, 'zeta', 'last'), (1, 'Alpha', 'first')"));
  RunOrFail(db, QStringLiteral("INSERT INTO _ai_agent_step (id, _aiagent_id, step_number, prompt) VALUES "
                               "(13, 1, 3, 'three'), (11, 1, 1, 'one'), (21, 2, 1, 'other'), (12, 1, 2, 'two')"));
}

// The stored steps of an agent as "id:step:prompt" (a new step's id as "new").
QString StoredSteps(TDb& db, int agentId, const QSet<int>& knownIds) {
  QStringList rows;
  // Three queries with the same ORDER BY, so the i-th entry of each '|'-joined column belongs to
  // the same row.
  const QString ids = FirstColumn(db, QStringLiteral("SELECT id FROM _ai_agent_step WHERE _aiagent_id = %1 ORDER BY step_number").arg(agentId));
  const QString steps = FirstColumn(db, QStringLiteral("SELECT step_number FROM _ai_agent_step WHERE _aiagent_id = %1 ORDER BY step_number").arg(agentId));
  const QString prompts = FirstColumn(db, QStringLiteral("SELECT prompt FROM _ai_agent_step WHERE _aiagent_id = %1 ORDER BY step_number").arg(agentId));
  // An agent with no stored steps gives an empty string, which is what the "no steps" case
  // expects.
  if (ids.isEmpty()) return QString();
  const QStringList idList = ids.split(QLatin1Char('|'));
  const QStringList stepList = steps.split(QLatin1Char('|'));
  const QStringList promptList = prompts.split(QLatin1Char('|'));
  for (int i = 0; i < idList.size(); ++i) {
    // Ids that are not in `knownIds` were given by the database on insert and print as "new", so
    // the expectations do not depend on autoincrement values.
    const QString id = knownIds.contains(idList[i].toInt()) ? idList[i] : QStringLiteral("new");
    rows << id + QLatin1Char(':') + stepList.value(i) + QLatin1Char(':') + promptList.value(i);
  }
  return rows.join(QLatin1Char(','));
}

// The step's agent id is left at 0; the saved rows get the agent's own id, as the check on
// FAiAgentId in KeepsAnyTextIntact shows.
TAiAgentStep Step(qint64 id, int number, const QString& prompt) { return TAiAgentStep{id, 0, number, prompt}; }

class AiAgentStoreTest : public TLiveConnectionTest {
protected:
  void LoadsByNameAndStepsByNumber(TDb& db);
  void SavesEachCase(TDb& db);
  void KeepsAnyTextIntact(TDb& db);
  void AFailedSaveChangesNothing(TDb& db);
  void MissingTablesFailOnceThenRefreshFindsThem(TDb& db);
};

void AiAgentStoreTest::LoadsByNameAndStepsByNumber(TDb& db) {
  CreateAgentTables(db);
  FillAgents(db);
  // Alpha comes before zeta by name, although zeta was inserted first and Alpha has the lower id.
  const TAiAgentList& agents = db.GetAgents();
  ASSERT_EQ(agents.size(), 2U);
  EXPECT_EQ(agents[0]->FName, QStringLiteral("Alpha"));
  EXPECT_EQ(agents[0]->FDescription, QStringLiteral("first"));
  EXPECT_EQ(agents[1]->FId, 2);
  ASSERT_EQ(agents[0]->FSteps.size(), 3U);
  QStringList steps;
  for (const TAiAgentStep& step : agents[0]->FSteps)
    steps << QStringLiteral("%1/%2/%3/").arg(step.FId).arg(step.FAiAgentId).arg(step.FStepNumber) + step.FPrompt;
  EXPECT_EQ(steps, (QStringList{QStringLiteral("11/1/1/one"), QStringLiteral("12/1/2/two"), QStringLiteral("13/1/3/three")}));
  // Name lookup ignores case but needs the whole name ("Alph" finds nothing). It returns pointers
  // into the cached list.
  EXPECT_EQ(db.GetAgentByName(QStringLiteral("ALPHA")), agents[0].get());
  EXPECT_EQ(db.GetAgentByName(QStringLiteral("Zeta")), agents[1].get());
  EXPECT_EQ(db.GetAgentByName(QStringLiteral("Alph")), nullptr);
  EXPECT_EQ(db.GetAgentById(2), agents[1].get());
  EXPECT_EQ(db.GetAgentById(3), nullptr);
  // Kept for the rest of the run: rows added later are not seen until a refresh.
  RunOrFail(db, QStringLiteral("INSERT INTO _ai_agent (id, name, description) VALUES (3, 'beta', '')"));
  EXPECT_EQ(db.GetAgents().size(), 2U);
}

void AiAgentStoreTest::SavesEachCase(TDb& db) {
  struct TCase {
    const char* name;
    std::vector<TAiAgentStep> steps;
    QString expected;
  };
  // The cases: only step 12 is kept, so 11 and 13 are deleted and a new step is added; ids 0 and
  // -1 are both treated as new, so all stored steps go; an empty step list leaves the agent with
  // no steps.
  const TCase cases[] = {
      {"a kept step updated, the missing ones deleted, a new one inserted",
       {Step(12, 1, QStringLiteral("two again")), Step(0, 2, QStringLiteral("added"))},
       QStringLiteral("12:1:two again,new:2:added")},
      {"all new: every stored step deleted, then the new ones inserted",
       {Step(0, 1, QStringLiteral("x")), Step(-1, 2, QStringLiteral("y"))},
       QStringLiteral("new:1:x,new:2:y")},
      {"no steps", {}, QString()},
  };
  CreateAgentTables(db);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same filled tables, so no case depends on the one before it.
    RunOrFail(db, QStringLiteral("DELETE FROM _ai_agent_step"));
    RunOrFail(db, QStringLiteral("DELETE FROM _ai_agent"));
    FillAgents(db);
    TAiAgent agent;
    agent.FId = 1;
    agent.FName = QStringLiteral("Alpha 2");
    agent.FDescription = QStringLiteral("changed");
    agent.FSteps = c.steps;
    // Saving goes through the record's catalog runner, the path TDb itself uses.
    agent.Save(db.CatalogRunner());
    EXPECT_EQ(StoredSteps(db, 1, {11, 12, 13, 21}), c.expected);
    EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT name FROM _ai_agent ORDER BY id")), QStringLiteral("Alpha 2|zeta"));
    EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT description FROM _ai_agent ORDER BY id")), QStringLiteral("changed|last"));
    // Agent 2's step surviving shows that the DELETE is limited to the saved agent's id.
    EXPECT_EQ(StoredSteps(db, 2, {21}), QStringLiteral("21:1:other"));  // another agent's steps stay
  }
  // Saving an agent that has no id set must throw ESqlError with this message; ADD_FAILURE reports
  // the case where it does not throw.
  TAiAgent unsaved;
  unsaved.FName = QStringLiteral("no id");
  try {
    unsaved.Save(db.CatalogRunner());
    ADD_FAILURE() << "saved without an id";
  } catch (const ESqlError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot save an AI agent without an id."));
  }
}

void AiAgentStoreTest::KeepsAnyTextIntact(TDb& db) {
  CreateAgentTables(db);
  FillAgents(db);
  // The prompt mixes a quote, a backslash, CRLF, non-ASCII letters and SQL terminator and comment
  // characters, all of which must survive being written into the statement text.
  const QString prompt = QStringLiteral("it's a \\ back-slash\r\nnext line: ľščťž 日本語 ' ; --");
  TAiAgent agent;
  agent.FId = 2;
  agent.FName = QStringLiteral("O'Brien \\ ž");
  agent.FDescription = QStringLiteral("line 1\r\nline 2");
  agent.FSteps = {Step(0, 1, prompt)};
  agent.Save(db.CatalogRunner());
  // Resetting the cached list makes GetAgentById read the tables again instead of returning the
  // objects held in memory.
  db.agents.reset();
  const TAiAgent* read = db.GetAgentById(2);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->FName, agent.FName);
  EXPECT_EQ(read->FDescription, agent.FDescription);
  ASSERT_EQ(read->FSteps.size(), 1U);
  EXPECT_EQ(read->FSteps[0].FPrompt, prompt);
  // The reloaded step carries agent id 2, although Step() gave it 0.
  EXPECT_EQ(read->FSteps[0].FAiAgentId, 2);
}

void AiAgentStoreTest::AFailedSaveChangesNothing(TDb& db) {
  CreateAgentTables(db);
  FillAgents(db);
  TAiAgent agent;
  agent.FId = 1;
  agent.FName = QStringLiteral("renamed");
  // The new step's 300-character prompt is over the 200-character limit set by CreateAgentTables.
  // The insert fails after the agent row and step 11 were already updated, and the checks below
  // show that both changes were rolled back.
  agent.FSteps = {Step(11, 1, QStringLiteral("one changed")), Step(0, 2, QString(300, QLatin1Char('x')))};
  EXPECT_THROW(agent.Save(db.CatalogRunner()), ESqlError);
  EXPECT_EQ(StoredSteps(db, 1, {11, 12, 13}), QStringLiteral("11:1:one,12:2:two,13:3:three"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT name FROM _ai_agent WHERE id = 1")), QStringLiteral("Alpha"));
  // No transaction is left open on the connection.
  if (db.isSqLite()) {
    // SQLite refuses BEGIN while a transaction is open, so a BEGIN that succeeds shows none was
    // left behind.
    RunOrFail(db, QStringLiteral("BEGIN"));
    RunOrFail(db, QStringLiteral("ROLLBACK"));
  } else {
    // MariaDB's @@in_transaction is 1 while a transaction is open on the session.
    EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT @@in_transaction")), QStringLiteral("0"));
  }
}

void AiAgentStoreTest::MissingTablesFailOnceThenRefreshFindsThem(TDb& db) {
  // No tables exist yet, so the first load throws.
  EXPECT_THROW(db.GetAgents(), ESqlError);
  // The failed load still leaves an empty list cached, so the second call neither queries nor
  // throws.
  EXPECT_TRUE(db.GetAgents().empty());  // the list was made: no second error
  EXPECT_EQ(db.GetAgentByName(QStringLiteral("Alpha")), nullptr);
  CreateAgentTables(db);
  FillAgents(db);
  // Still null after the rows exist, because the empty list from the failed load stays cached.
  EXPECT_EQ(db.GetAgentByName(QStringLiteral("Alpha")), nullptr);
  db.agents.reset();  // a refresh of the tables
  EXPECT_NE(db.GetAgentByName(QStringLiteral("Alpha")), nullptr);
}

KESTREL_SQLITE_AND_MARIADB_TEST(AiAgentStoreTest, LoadsByNameAndStepsByNumber)
KESTREL_SQLITE_AND_MARIADB_TEST(AiAgentStoreTest, SavesEachCase)
KESTREL_SQLITE_AND_MARIADB_TEST(AiAgentStoreTest, KeepsAnyTextIntact)
KESTREL_SQLITE_AND_MARIADB_TEST(AiAgentStoreTest, AFailedSaveChangesNothing)
KESTREL_SQLITE_AND_MARIADB_TEST(AiAgentStoreTest, MissingTablesFailOnceThenRefreshFindsThem)

}  // namespace
