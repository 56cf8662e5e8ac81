// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A SQLite file with the two agent tables for the agent tests: one agent, "Monthly report"
// (id 1), with the steps "first" (1) and "second" (2).
#include "catalog/TDb.h"

#include <QString>
#include <memory>

constexpr qint64 kTestAgentId = 1;

// The record of a new SQLite file `file`; with `tables` false the agent tables are missing.
std::unique_ptr<TDb> AgentTestDb(const QString& file, bool tables = true);
// The stored agents as "id:name:description", then their steps as "agent:step:prompt" by
// agent and step number, each a line.
QString StoredAgents(TDb& db);
