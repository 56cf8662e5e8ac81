// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a stored AI agent: its prompts go as one question, under the open database's
// context, through the conversation with the AI service.
#include "ai/AiConversationHost.h"
#include "ai/AiFlags.h"
#include "ai/TAISettings.h"

// Runs the agent named `agentName` (letter case ignored) on the worker thread; the chat,
// catalog and connection steps run through the host on the window's thread. True when the
// service gave its answer. A missing agent logs "ERROR: Agent … not found." and gives false;
// an error loading the agents propagates (ESqlError).
bool DoAgent(const TAISettings& settings, const QString& agentName, IAiConversationHost& host, TAiFlags& flags);
