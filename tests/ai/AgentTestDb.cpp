// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AgentTestDb.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"

std::unique_ptr<TDb> AgentTestDb(const QString& file, bool tables) {
  auto db = SqliteRecord(file);
  // With tables false the file comes back without the agent tables, for tests of that case.
  if (!tables) return db;
  RunOrFail(*db, QStringLiteral("CREATE TABLE _ai_agent (id INTEGER PRIMARY KEY, name TEXT, description TEXT)"));
  // The steps are inserted without ids, so SQLite assigns them. Only the agent row has a fixed id,
  // which matches kTestAgentId.
  RunOrFail(*db, QStringLiteral("CREATE TABLE _ai_agent_step (id INTEGER PRIMARY KEY AUTOINCREMENT, _aiagent_id INTEGER, "
                                "step_number INTEGER, prompt TEXT)"));
  RunOrFail(*db, QStringLiteral("INSERT INTO _ai_agent (id, name, description) VALUES (1, 'Monthly report', 'Sales by month')"));
  RunOrFail(*db, QStringLiteral("INSERT INTO _ai_agent_step (_aiagent_id, step_number, prompt) VALUES (1, 1, 'first'), "
                                "(1, 2, 'second')"));
  return db;
}

QString StoredAgents(TDb& db) {
  // Each agent becomes one "id:name:description" value, in id order. For the seeded file that is
  // "1:Monthly report:Sales by month".
  const QString agents = FirstColumn(db, QStringLiteral("SELECT id || ':' || name || ':' || description FROM _ai_agent ORDER BY id"));
  // Sorting by agent and then by step number gives a fixed order for comparisons: "1:1:first"
  // comes before "1:2:second".
  const QString steps = FirstColumn(db, QStringLiteral("SELECT _aiagent_id || ':' || step_number || ':' || prompt FROM "
                                                       "_ai_agent_step ORDER BY _aiagent_id, step_number"));
  return agents + QLatin1Char('\n') + steps;
}
