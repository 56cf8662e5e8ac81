#pragma once
// The worker's run of one question (TAiQuestionRunner): an "AGENT:" question goes to the
// agent runner, any other to the conversation, and a new chat then gets its title.
#include "ai/AiQuestionRunner.h"

// Runs one agent by name; true on success. Installed by the agents; unset, an "AGENT:"
// question ends with an error message.
using TAiAgentRunner = std::function<bool(const TAISettings& settings, const QString& name, IAiConversationHost& host, TAiFlags& flags)>;
void SetAiAgentRunner(TAiAgentRunner runner);

// The message of an "AGENT:" question while no agent runner is installed.
QString AgentsMissingMessage();

TAiQuestionOutcome RunAiQuestion(const TAISettings& settings, const QString& question, bool isNewChat,
                                 IAiConversationHost& host, TAiFlags& flags);
