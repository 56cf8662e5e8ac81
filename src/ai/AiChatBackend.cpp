// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiChatBackend.h"

#include "ai/AiError.h"
#include "ai/AiRequest.h"
#include "ai/AiServicePost.h"
#include "ai/ChatStream.h"
#include "foundation/config/AiSettings.h"

#include <map>
#include <mutex>
#include <string>

namespace {
using json = nlohmann::ordered_json;

// Guards the Turns map; both are function-local statics, built on first use.
std::mutex& TurnsMutex() {
  static std::mutex mutex;
  return mutex;
}
// Per chat session, the messages kept from earlier turns; a request without "chatSession" uses the
// empty-string key.
std::map<std::string, json>& Turns() {
  static std::map<std::string, json> turns;
  return turns;
}

// A missing member, or one that is not a string, gives an empty string.
std::string StringMember(const json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The engine and language are put in as the request gives them; a missing one leaves "" in the
// text.
std::string Instruction(const json& request) {
  return "You are the assistant of a database management program. The user's database engine is \"" +
         StringMember(request, "engine") + "\". Answer in the language \"" + StringMember(request, "language") +
         "\". Always answer with one JSON object and nothing else: {\"text_response\": string, \"action\": "
         "{\"command\": string, \"parameter\": [string, ...]}}. \"text_response\" is the text shown to the user "
         "(Markdown; SQL in ```sql code blocks). \"command\" is \"none\" when the answer is final, \"need_schema\" to "
         "receive the definitions of the tables named in \"parameter\", \"need_function\" to receive the definitions "
         "of the routines named in \"parameter\", or \"need_data\" to receive the result of the one read-only SELECT "
         "statement given in \"parameter\". The program answers such a request with the information in the next "
         "user message.";
}

json Message(const char* role, const std::string& content) { return json{{"role", role}, {"content", content}}; }
}  // namespace

bool AiChatProtocol() { return AiProtocol().compare(QLatin1String("chat"), Qt::CaseInsensitive) == 0; }

// The messages go system instruction, then the session's history, then the new prompt. "stream"
// appears only when true, and max_tokens is copied unchanged when the request has it.
json BuildChatRequest(const json& request, const json& history, const QString& model, bool stream) {
  json chat;
  chat["model"] = model.toStdString();
  if (stream) chat["stream"] = true;
  json messages = json::array();
  messages.push_back(Message("system", Instruction(request)));
  for (const json& turn : history) messages.push_back(turn);
  messages.push_back(Message("user", StringMember(request, "prompt")));
  chat["messages"] = messages;
  if (const auto maxTokens = request.find("max_tokens"); maxTokens != request.end()) chat["max_tokens"] = *maxTokens;
  return chat;
}

// Three cases: content that parses as a JSON object is returned unchanged; a fenced object is
// returned without its fence; anything else is wrapped as {"text_response": content}. E.g.
// "```json\n{\"a\":1}\n```" gives {"a":1}.
QString ChatContentAsAnswer(const QString& content) {
  const json parsed = json::parse(content.trimmed().toStdString(), nullptr, false);
  if (!parsed.is_discarded() && parsed.is_object()) return content;
  // An object in a code fence of its own ("```json" … "```").
  QString inner = content.trimmed();
  // The newline test drops the opening fence line, e.g. "```json"; a trimmed text of just "```"
  // has none and is wrapped as text.
  if (inner.startsWith(QLatin1String("```")) && inner.endsWith(QLatin1String("```")) && inner.indexOf(QLatin1Char('\n')) > 0) {
    inner = inner.mid(inner.indexOf(QLatin1Char('\n')) + 1);
    inner.chop(3);
    const json fenced = json::parse(inner.trimmed().toStdString(), nullptr, false);
    if (!fenced.is_discarded() && fenced.is_object()) return inner.trimmed();
  }
  return QString::fromUtf8(AsciiJson(json{{"text_response", content.toStdString()}}));
}

namespace {
// The message of a whole (not streamed) chat answer; throws when it holds none.
std::string WholeAnswerMessage(const QString& answer) {
  // Parsing does not throw; each level is checked before it is indexed, so a malformed reply
  // reaches the throw below.
  const json reply = json::parse(answer.toStdString(), nullptr, false);
  if (!reply.is_discarded() && reply.is_object() && reply.contains("choices") && reply["choices"].is_array() &&
      !reply["choices"].empty() && reply["choices"][0].is_object()) {
    const json message = reply["choices"][0].value("message", json::object());
    if (message.is_object() && message.contains("content") && message["content"].is_string())
      return message["content"].get<std::string>();
  }
  throw EAiError(QStringLiteral("The chat service gave an answer without a message:\r\n") + answer);
}
}  // namespace

QString ExecuteChatRequest(const QByteArray& body, const TAiFlags& flags, const TAiPartialAnswer& partial) {
  // The history is copied under the lock, so the lock is not held while the service is posted to.
  const json request = json::parse(body.toStdString(), nullptr, false);
  if (request.is_discarded() || !request.is_object()) throw EAiError(QStringLiteral("The request to the AI service is not valid JSON."));
  const std::string session = StringMember(request, "chatSession");
  json history = json::array();
  {
    const std::lock_guard<std::mutex> lock(TurnsMutex());
    if (const auto it = Turns().find(session); it != Turns().end()) history = it->second;
  }
  // Streaming is asked for only when a partial-answer callback is given.
  const bool stream = static_cast<bool>(partial);
  TChatStream events;
  QString shown;
  const auto received = [&](const QByteArray& piece) {
    if (events.Feed(piece)) {
      const QString text = StreamedAnswerText(events.Content());
      // Partial text is passed on only when it is non-empty and differs from what was last shown.
      if (!text.isEmpty() && text != shown) {
        shown = text;
        partial(text);
      }
    }
    return true;
  };
  const QString answer = PostToAiService(QStringLiteral("/v1/chat/completions"),
                                         AsciiJson(BuildChatRequest(request, history, AiModel(), stream)), flags,
                                         AiStoredToken(), stream ? std::function<bool(const QByteArray&)>(received) : nullptr);
  // An empty answer returns empty and records no turn for the session.
  if (answer.isEmpty()) return {};
  std::string text;
  // When streaming was asked for but the server did not stream, the answer is read as one whole
  // reply.
  if (stream && events.Streamed()) {
    if (!events.Error().isEmpty()) throw EAiError(QStringLiteral("The chat service reported an error: ") + events.Error());
    text = events.Content().toStdString();
    if (text.empty()) throw EAiError(QStringLiteral("The chat service streamed no message."));
  } else {
    text = WholeAnswerMessage(answer);  // a server that does not stream answers whole
  }
  {
    const std::lock_guard<std::mutex> lock(TurnsMutex());
    // Each exchange adds two messages; the oldest are dropped until at most kChatTurnsKept remain.
    // The raw content is stored, while the returned answer is normalized.
    json& turns = Turns()[session];
    if (!turns.is_array()) turns = json::array();
    turns.push_back(Message("user", StringMember(request, "prompt")));
    turns.push_back(Message("assistant", text));
    while (turns.size() > static_cast<size_t>(kChatTurnsKept)) turns.erase(turns.begin());
  }
  return ChatContentAsAnswer(QString::fromStdString(text));
}

// Clears the kept turns of every session.
void ForgetChatTurns() {
  const std::lock_guard<std::mutex> lock(TurnsMutex());
  Turns().clear();
}
