// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiServiceCheck.h"

#include "ai/AiChatBackend.h"
#include "ai/AiError.h"
#include "ai/AiRequest.h"
#include "ai/AiServicePost.h"
#include "ai/AiUserToken.h"
#include "foundation/config/AiSettings.h"
#include "platform/HttpSeam.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {
using json = nlohmann::ordered_json;

// The check allows 10 s to connect and 60 s for the whole answer.
constexpr int kCheckConnectMs = 10000;
constexpr int kCheckTotalMs = 60000;
// Listing the models gets only 10 s in all.
constexpr int kModelsTotalMs = 10000;
// max_tokens keeps the answer to the check a few tokens long.
constexpr int kCheckTokens = 5;
// Longer service messages are cut to this many characters and "..." is added.
constexpr qsizetype kMessageChars = 200;
const char* const kCheckPrompt = "Reply with OK.";

// The service's own words in an answer that refused: an error object's "message", an error
// text, "message" or "detail"; else the body's text. One line, not too long.
QString ServiceMessage(const QByteArray& body) {
  // A body that is not JSON yields a discarded value, and the raw body is used instead.
  const json reply = json::parse(body.toStdString(), nullptr, false);
  QString message;
  if (!reply.is_discarded() && reply.is_object()) {
    // The first key that gives a non-empty text wins: "error" as a string or as an object with a
    // string "message", then "message", then "detail".
    for (const char* name : {"error", "message", "detail"}) {
      const auto it = reply.find(name);
      if (it == reply.end()) continue;
      if (it->is_string()) message = QString::fromStdString(it->get<std::string>());
      else if (it->is_object() && it->contains("message") && (*it)["message"].is_string())
        message = QString::fromStdString((*it)["message"].get<std::string>());
      if (!message.isEmpty()) break;
    }
  }
  if (message.isEmpty()) message = QString::fromUtf8(body);
  // simplified() folds all whitespace, line breaks included, into single blanks; a 250-character
  // message then keeps its first 200 characters plus "...".
  message = message.simplified();
  if (message.size() > kMessageChars) message = message.left(kMessageChars) + QStringLiteral("...");
  return message;
}

QString NoAnswerLine(const THttpResponse& response) {
  QString step;
  // Other and None both read as a broken connection, since neither names a step.
  switch (response.failure) {
  case THttpFailure::Connect: step = QStringLiteral("could not connect"); break;
  case THttpFailure::Tls: step = QStringLiteral("the secure connection failed"); break;
  case THttpFailure::Timeout: step = QStringLiteral("time limit reached"); break;
  case THttpFailure::Cancelled: step = QStringLiteral("cancelled"); break;
  case THttpFailure::Other:
  case THttpFailure::None: step = QStringLiteral("the connection broke"); break;
  }
  // For example "No answer: time limit reached (<client text>)." with the client's error text
  // folded onto one line.
  return QStringLiteral("No answer: ") + step + QStringLiteral(" (") + response.errorText.simplified() + QStringLiteral(").");
}

QByteArray CheckBody(const TAiEndpoint& endpoint) {
  json body;
  // A chat endpoint gets an OpenAI-style body; a blank model is left out so the endpoint uses its
  // default.
  if (endpoint.chat) {
    if (!endpoint.model.trimmed().isEmpty()) body["model"] = endpoint.model.trimmed().toStdString();
    body["messages"] = json::array({json{{"role", "user"}, {"content", kCheckPrompt}}});
    body["max_tokens"] = kCheckTokens;
    return AsciiJson(body);
  }
  // The service's own protocol gets the same keys as a real request, but with an empty engine,
  // language "en", a new GUID as the chat session on each check, and max_tokens.
  body["prompt"] = kCheckPrompt;
  body["engine"] = "";
  body["userToken"] = GetUserToken().toStdString();
  body["language"] = "en";
  body["chatSession"] = GetUniqueID().toStdString();
  body["max_tokens"] = kCheckTokens;
  return AsciiJson(body);
}

// The line of an answer with status 200.
TAiCheck AnsweredLine(const TAiEndpoint& endpoint, const QByteArray& body) {
  // The model the answer names, when it names one as a string, is preferred over the configured
  // one.
  const json reply = json::parse(body.toStdString(), nullptr, false);
  const bool object = !reply.is_discarded() && reply.is_object();
  QString model = object && reply.contains("model") && reply["model"].is_string()
                      ? QString::fromStdString(reply["model"].get<std::string>())
                      : QString();
  if (endpoint.chat) {
    // A chat answer counts only when it carries a non-empty "choices" array; any other 200 answer
    // is reported as refused.
    const bool message = object && reply.contains("choices") && reply["choices"].is_array() && !reply["choices"].empty();
    if (!message)
      return {TAiCheckResult::Refused,
              QStringLiteral("The address answered, but not as a chat endpoint: ") + ServiceMessage(body)};
    // A chat answer that names no model falls back to the configured model, if one is set.
    if (model.isEmpty()) model = endpoint.model.trimmed();
  }
  if (model.isEmpty()) return {TAiCheckResult::Answered, QStringLiteral("Answered.")};
  return {TAiCheckResult::Answered, QStringLiteral("Answered by model ") + model.simplified() + QStringLiteral(".")};
}

TAiCall CallTo(const TAiEndpoint& endpoint, const QString& path) {
  TAiCall call;
  call.host = endpoint.host;
  call.path = path;
  // The AI service's own protocol carries its built-in token when the user set none; a chat
  // endpoint gets only the user's.
  call.token = endpoint.chat || !endpoint.token.isEmpty() ? endpoint.token : AiBuiltInToken();
  return call;
}
}  // namespace

// The fields in the order TAiEndpoint declares them: host, chat flag, model, token.
TAiEndpoint AiEndpointFromSettings() { return {AiHost(), AiChatProtocol(), AiModel(), AiStoredToken()}; }

TAiCheck CheckAiService(const TAiEndpoint& endpoint, const TAiFlags& flags) {
  // The check goes to the chat completions path or to "/kestrel", the same paths as real requests.
  TAiCall call = CallTo(endpoint, endpoint.chat ? QStringLiteral("/v1/chat/completions") : QStringLiteral("/kestrel"));
  call.body = CheckBody(endpoint);
  call.connectTimeoutMs = kCheckConnectMs;
  call.totalTimeoutMs = kCheckTotalMs;
  TAiCheck check;
  try {
    const THttpResponse response = CallAiHost(call, flags);
    // A stop is checked first, so even a received answer is reported as "Stopped." once the flags
    // ask to stop.
    if (flags.Stopping()) check = {TAiCheckResult::Stopped, QStringLiteral("Stopped.")};
    else if (response.status == 0) check = {TAiCheckResult::NoAnswer, NoAnswerLine(response)};
    else if (response.status != 200) {
      const QString message = ServiceMessage(response.body);
      check = {TAiCheckResult::Refused, QStringLiteral("Refused with status ") + QString::number(response.status) +
                                            (message.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + message)};
    } else {
      check = AnsweredLine(endpoint, response.body);
    }
  } catch (const EAiError& refusal) {
    // CallAiHost throws EAiError when the address is missing or not allowed, before anything is
    // sent.
    check = {TAiCheckResult::NotSent, QStringLiteral("Not sent: ") + refusal.Message()};
  }
  // The call's token, which may be the built-in one, is hidden in the line whatever the outcome.
  check.line = WithoutToken(check.line, call.token);
  return check;
}

QStringList FetchAiModels(const TAiEndpoint& endpoint, const TAiFlags& flags) {
  TAiCall call = CallTo(endpoint, QStringLiteral("/v1/models"));
  call.method = QStringLiteral("GET");
  call.connectTimeoutMs = kCheckConnectMs;
  call.totalTimeoutMs = kModelsTotalMs;
  QStringList models;
  try {
    const THttpResponse response = CallAiHost(call, flags);
    // Any status but 200, or a stop, gives an empty list.
    if (response.status != 200 || flags.Stopping()) return {};
    const json reply = json::parse(response.body.toStdString(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return {};
    for (const json& entry : reply["data"]) {
      if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
      const QString id = QString::fromStdString(entry["id"].get<std::string>()).trimmed();
      // Blank ids are skipped and repeated ones dropped, keeping the order of first appearance.
      if (!id.isEmpty() && !models.contains(id)) models.append(id);
    }
  } catch (const EAiError&) {
    // An address that may not be used gives an empty list rather than an error.
    return {};
  }
  return models;
}
