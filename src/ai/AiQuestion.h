// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worker's run of one question (TAiQuestionRunner): an "AGENT:" question goes to the
// agent runner, any other to the conversation, and a new chat then gets its title.
#include "ai/AiQuestionRunner.h"

// A question that runs a stored agent: "AGENT:" (any letter case) before the agent's name.
bool IsAgentQuestion(const QString& question);

TAiQuestionOutcome RunAiQuestion(const TAISettings& settings, const QString& question, bool isNewChat,
                                 IAiConversationHost& host, TAiFlags& flags);
