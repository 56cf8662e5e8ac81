// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiQuestion.h"

#include "ai/AiAgentRun.h"
#include "ai/AiConversation.h"
#include "ai/AiError.h"
#include "ai/AiOneShot.h"

// Routes one question from the assistant. A question that starts with "AGENT:" (any case, after
// trimming) goes to DoAgent with the name after the prefix. Any other question goes through
// SendAIRequest as the outermost level, at depth 1, and a new chat then also asks for a title. An
// EAiError or other std::exception becomes the outcome's error text rather than passing on.
bool IsAgentQuestion(const QString& question) { return question.trimmed().toUpper().startsWith(QLatin1String("AGENT:")); }

TAiQuestionOutcome RunAiQuestion(const TAISettings& settings, const QString& question, bool isNewChat,
                                 IAiConversationHost& host, TAiFlags& flags) {
  TAiQuestionOutcome outcome;
  // A pending cancel returns the default outcome without touching the host.
  if (flags.cancel.load()) return outcome;
  try {
    const QString trimmed = question.trimmed();
    if (IsAgentQuestion(trimmed)) {
      // mid(6) skips the six characters of "AGENT:", so "agent: Backup" gives "Backup".
      const QString name = trimmed.mid(6).trimmed();
      try {
        outcome.success = DoAgent(settings, name, host, flags);
      } catch (...) {
        host.ClearQuestion();
        throw;
      }
      host.ClearQuestion();
      return outcome;
    }
    const QString text = isNewChat ? BuildQuestionFull(question, host) : question;
    outcome.success = SendAIRequest(settings, text, 1, true, host, flags);
    // Titles are asked only for a new chat that was not stopped; a failed title request leaves the
    // starting title.
    if (isNewChat && !flags.Stopping()) outcome.title = GenerateTitleFromQuestion(settings, question, host.Engine(), flags);
  } catch (const EAiError& error) {
    outcome.success = false;
    outcome.error = error.Message();
  } catch (const std::exception& error) {
    outcome.success = false;
    outcome.error = QString::fromUtf8(error.what());
  }
  return outcome;
}
