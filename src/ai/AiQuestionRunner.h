// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One question of the assistant, as its worker thread runs it: the agent run or the
// conversation, then the new chat's title.
#include "ai/AiConversationHost.h"
#include "ai/AiFlags.h"
#include "ai/TAISettings.h"

#include <functional>

struct TAiQuestionOutcome {
  bool success = false;
  QString title;  // the generated title of a new chat; empty when none was made
  QString error;  // the message of an error that ended the question; empty when none
};

using TAiQuestionRunner = std::function<TAiQuestionOutcome(
    const TAISettings& settings, const QString& question, bool isNewChat, IAiConversationHost& host, TAiFlags& flags)>;
