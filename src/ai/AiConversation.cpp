// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiConversation.h"

#include "ai/AiError.h"
#include "ai/AiReplies.h"
#include "ai/AiRequest.h"
#include "ai/AiResponse.h"
#include "catalog/TDb.h"

namespace {
// Runs the question-and-answer loop with the AI service. SendAIRequest sends one request and
// parses the answer. When the answer carries need_schema, need_function or need_data with
// parameters, it shows the step, builds the reply through the host and calls itself one level
// deeper with that reply. The final plain answer travels back up through `answer`, and only the
// outermost level logs it. closeUp runs on every exit, including exceptions, so the animation and
// the partial answer are always ended before the caller hears of a result or an error.
const QString kCrLf = QStringLiteral("\r\n");

// Commands compare without letter case, so "NEED_SCHEMA" matches "need_schema".
bool Is(const QString& command, const char* name) { return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The service's intermediate text and what the system does about it, shown before the reply
// goes out.
void ShowStep(IAiConversationHost& host, const QString& content, const QString& note) {
  // The animation stops before the step's lines are added and restarts after the history is saved,
  // ready for the nested exchange.
  host.StopProcessingAnimation();
  if (!content.isEmpty()) host.Log(QStringLiteral("AI"), content);
  host.Log(QStringLiteral("Kestrel"), note);
  host.SaveHistory();
  host.StartProcessingAnimation();
}
}  // namespace

QString BuildQuestionFull(const QString& question, IAiConversationHost& host) {
  QString tableList;
  // The catalog is read inside WithOpenDb, on the window's thread. Names keep their trailing ", ",
  // for example "a, b, ".
  host.WithOpenDb([&](TDb* db) {
    const TTableList* tables = db != nullptr && db->CatalogConnected() ? db->GetTables() : nullptr;
    if (tables == nullptr) return;
    for (const auto& table : *tables) tableList += table->Name + QStringLiteral(", ");
  });
  if (tableList.isEmpty()) tableList = QStringLiteral("the database is empty");
  QString text = QStringLiteral("List of all tables in the database: ") + tableList;
  const auto variables = host.Variables();
  if (!variables.isEmpty()) {
    text += kCrLf + kCrLf + QStringLiteral("What we know:");
    for (const auto& variable : variables) text += kCrLf + variable.first + QStringLiteral(": ") + variable.second;
  }
  return text + kCrLf + kCrLf + QStringLiteral("User request:") + kCrLf + question;
}

bool SendAIRequest(const TAISettings& settings, const QString& question, int depth, bool addToHistory,
                   IAiConversationHost& host, TAiFlags& flags, QString* answer) {
  bool result = false;
  QString responseJson;
  QString finalResponse;
  bool asked = false;  // the answer asked for more; a nested level reports its own failure

  // A failure is reported once, by the question's end (the error passes to the caller);
  // only an answer is shown here.
  const auto closeUp = [&] {
    host.StopProcessingAnimation();
    host.EndPartialAnswer(flags.cancel.load());
    if (addToHistory && !flags.cancel.load() && !finalResponse.isEmpty()) {
      host.Log(QStringLiteral("AI"), finalResponse);
      host.SaveHistory();
    }
    host.ScrollChatToEnd();
    if (answer != nullptr) *answer = finalResponse;
  };

  try {
    // Table names and variables are prepended only while the chat view shows no messages.
    const QString prompt = host.ChatHasMessages() ? question : BuildQuestionFull(question, host);
    const QByteArray body = AsciiJson(BuildRequestJson(settings, prompt, host.Engine(), host.SelectedChatId()));
    host.StartProcessingAnimation();
    host.ClearQuestion();
    responseJson = ExecuteRequest(body, flags, [&host](const QString& text) { host.ShowPartialAnswer(text); });
    // When stopping, the partial answer is left for closeUp, which keeps it on cancel.
    if (!flags.Stopping()) host.EndPartialAnswer(false);
    if (!responseJson.isEmpty()) {
      const TAiAnswer parsed = ParseAIResponse(responseJson);
      if (parsed.ResetMinutes > 0) host.ShowQuotaNotice(QuotaTimeText(parsed.ResetMinutes));
      // An answer with no text and no real command (empty or "none") sets neither result nor
      // finalResponse, so the check after closeUp throws.
      const bool empty = parsed.Content.isEmpty() && (parsed.Command.isEmpty() || Is(parsed.Command, "none"));
      if (!empty) {
        const QStringList& parameters = parsed.CommandParameter;
        QString reply;
        // At depth 100 asks is false, so a need_* answer falls to the else branch and its Content
        // becomes the final answer.
        const bool asks = depth < kMaxConversationDepth && !parameters.isEmpty() &&
                          (Is(parsed.Command, "need_schema") || Is(parsed.Command, "need_function") || Is(parsed.Command, "need_data"));
        if (asks && Is(parsed.Command, "need_schema")) {
          ShowStep(host, parsed.Content,
                   QStringLiteral("I am sending requested tables: ") + parameters.join(QStringLiteral(", ")) + QStringLiteral("."));
          reply = BuildSchemaReply(parameters, host);
        } else if (asks && Is(parsed.Command, "need_function")) {
          ShowStep(host, parsed.Content,
                   QStringLiteral("I am sending requested functions: ") + parameters.join(QStringLiteral(", ")) + QStringLiteral("."));
          reply = BuildFunctionsReply(parameters, host);
        } else if (asks) {
          // The requested statements go to BuildDataReply as one text, joined by CR LF.
          const QString sqlText = parameters.join(kCrLf);
          ShowStep(host, parsed.Content, QStringLiteral("I am executing the requested data for: ") + sqlText);
          reply = BuildDataReply(sqlText, host);
        }
        if (asks) {
          asked = true;
          QString nested;
          // Nested levels pass addToHistory false and write into `nested`. A stop skips the call,
          // and result stays false unless the nested level succeeds.
          if (!flags.Stopping() && SendAIRequest(settings, reply, depth + 1, false, host, flags, &nested)) {
            finalResponse = nested;
            result = true;
          }
        } else {
          finalResponse = parsed.Content;
          result = true;
          host.StopProcessingAnimation();
        }
      }
    }
  } catch (...) {
    closeUp();
    throw;
  }
  closeUp();
  // An answer with nothing to show is a failure of the exchange, named once.
  if (!result && !flags.Stopping() && finalResponse.isEmpty() && !asked) {
    // An empty or blank body and a body with no usable text get different messages; the latter
    // quotes the raw answer.
    if (responseJson.trimmed().isEmpty()) throw EAiError(QStringLiteral("The AI service sent an empty answer."));
    throw EAiError(QStringLiteral("The AI service's answer holds no text:\r\n") + responseJson);
  }
  return result;
}
