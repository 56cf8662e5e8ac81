// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/AiAgentTables.h"

#include "catalog/LiveSql.h"
#include "catalog/TDb.h"

void CreateAgentTables(TDb& db) {
  // SQLite does not enforce declared text lengths, so a trigger aborts inserts whose prompt is
  // over 200 characters; on MariaDB the VARCHAR(200) column sets the limit.
  if (db.isSqLite()) {
    RunOrFail(db, QStringLiteral("CREATE TABLE _ai_agent (id INTEGER PRIMARY KEY, name TEXT, description TEXT)"));
    RunOrFail(db, QStringLiteral("CREATE TABLE _ai_agent_step (id INTEGER PRIMARY KEY AUTOINCREMENT, _aiagent_id INTEGER, "
                                 "step_number INTEGER, prompt TEXT)"));
    RunOrFail(db, QStringLiteral("CREATE TRIGGER step_length BEFORE INSERT ON _ai_agent_step WHEN length(NEW.prompt) > 200 "
                                 "BEGIN SELECT RAISE(ABORT, 'prompt too long'); END"));
  } else {
    RunOrFail(db, QStringLiteral("CREATE TABLE _ai_agent (id INT PRIMARY KEY, name VARCHAR(100), description TEXT) "
                                 "CHARACTER SET utf8mb4"));
    RunOrFail(db, QStringLiteral("CREATE TABLE _ai_agent_step (id INT AUTO_INCREMENT PRIMARY KEY, _aiagent_id INT, "
                                 "step_number INT, prompt VARCHAR(200)) CHARACTER SET utf8mb4"));
    // Strict mode makes MariaDB reject a value that is too long instead of cutting it down with a
    // warning, and the failed-save test depends on this.
    RunOrFail(db, QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES'"));
  }
}

