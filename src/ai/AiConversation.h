// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversation with the AI service: a question goes out, and while the service asks for
// tables, routines or data (and the depth allows), the system answers and asks again, until
// a final answer comes. Runs on the assistant's worker thread (or the window's thread);
// every step that touches the chat, the catalog or a connection goes through the host.
#include "ai/AiConversationHost.h"
#include "ai/AiFlags.h"
#include "ai/TAISettings.h"

#include <QString>

inline constexpr int kMaxConversationDepth = 100;

// "List of all tables in the database: " + every table name of the open database, each
// followed by ", " ("the database is empty" without tables); then, with variables only, a
// blank line, "What we know:" and a line "name: value" per variable; then a blank line,
// "User request:" and the question.
QString BuildQuestionFull(const QString& question, IAiConversationHost& host);

// One level of the conversation. The outermost call (addToHistory) shows the final answer
// in the chat under "AI" and saves the history; nested levels show only the service's
// intermediate texts. A chat endpoint's answer shows as it arrives (the host's partial
// answer), replaced by the answer once whole. True when a final answer came; `answer` (when
// given) receives it. Errors of the exchange, and an answer with nothing to show (EAiError),
// pass to the caller after the chat is closed up, so the question's end names the failure
// once. A pending cancel ends it silently, keeping what had arrived of a streamed answer.
bool SendAIRequest(const TAISettings& settings, const QString& question, int depth, bool addToHistory,
                   IAiConversationHost& host, TAiFlags& flags, QString* answer = nullptr);
