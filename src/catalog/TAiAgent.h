// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AI agent: a named, ordered list of prompts kept in two tables of the user's own
// database (_ai_agent, _ai_agent_step). Kestrel reads and writes those tables but never
// creates them and never inserts agents.
#include <QString>
#include <memory>
#include <vector>

class ISqlRunner;

struct TAiAgentStep {
  qint64 FId = 0;  // 0 or less: not stored yet
  qint64 FAiAgentId = 0;
  int FStepNumber = 0;
  QString FPrompt;
};

class TAiAgent {
public:
  qint64 FId = 0;
  QString FName;
  QString FDescription;
  std::vector<TAiAgentStep> FSteps;  // in order

  // Appends the stored steps of this agent, by step number. A failing statement throws
  // ESqlError.
  void LoadSteps(ISqlRunner& runner);
  // Writes the name, the description and the steps: stored steps missing from FSteps are
  // deleted, steps with an id are updated, the others inserted. All statements run in one
  // transaction where the engine has one; a failure rolls back and throws ESqlError, so the
  // stored rows stay as they were. FId 0 or less throws "Cannot save an AI agent without an id.".
  void Save(ISqlRunner& runner) const;
};

using TAiAgentList = std::vector<std::unique_ptr<TAiAgent>>;

// The statements, as the tables are read and written.
QString AiAgentsSql();
QString AiAgentStepsSql();
