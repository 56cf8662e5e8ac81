// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiAgentRun.h"

#include "ai/AiConversation.h"
#include "catalog/TDb.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

struct TFoundAgent {
  bool found = false;
  QString name;     // as stored
  QString prompts;  // CR LF + prompt, per step
};

// Reads what the run needs from the cached agent, on the window's thread, so nothing of
// the cache is touched after the step returns.
TFoundAgent FindAgent(const QString& agentName, IAiConversationHost& host) {
  TFoundAgent result;
  host.WithOpenDb([&agentName, &result](TDb* db) {
    if (db == nullptr) return;
    const TAiAgent* agent = db->GetAgentByName(agentName);
    if (agent == nullptr) return;
    result.found = true;
    result.name = agent->FName;
    for (const TAiAgentStep& step : agent->FSteps) result.prompts += kCrLf + step.FPrompt;
  });
  return result;
}
}  // namespace

bool DoAgent(const TAISettings& settings, const QString& agentName, IAiConversationHost& host, TAiFlags& flags) {
  host.ClearChat();
  host.Log(QStringLiteral("user"), QStringLiteral("AGENT:") + agentName);
  const TFoundAgent agent = FindAgent(agentName, host);
  if (!agent.found) {
    host.Log(QStringLiteral("Kestrel"), QStringLiteral("ERROR: Agent ") + agentName + QStringLiteral(" not found."));
    return false;
  }
  host.Log(QStringLiteral("Kestrel"), QStringLiteral("Starting agent ") + agent.name);
  const QString prompts = agent.prompts.trimmed();
  const QString prompt = BuildQuestionFull(QStringLiteral("AGENT: ") + agentName, host) + kCrLf + prompts;
  host.Log(QStringLiteral("AGENT"), prompts);
  QString answer;
  if (!SendAIRequest(settings, prompt, 1, false, host, flags, &answer)) return false;
  host.StopProcessingAnimation();
  host.Log(QStringLiteral("AI"), answer);
  host.SaveHistory();  // the conversation keeps nothing of a run itself
  return true;
}
