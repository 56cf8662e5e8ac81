// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiRequest.h"

#include "ai/AiChatBackend.h"
#include "ai/AiServicePost.h"
#include "ai/AiUserToken.h"
#include "foundation/config/AiSettings.h"

QByteArray AsciiJson(const nlohmann::ordered_json& json) {
  return QByteArray::fromStdString(json.dump(-1, ' ', true));
}

nlohmann::ordered_json BuildRequestJson(const TAISettings& settings, const QString& prompt, const QString& engine,
                                        const QString& chatId) {
  nlohmann::ordered_json json;
  // ordered_json keeps the keys in the order they are set here.
  json["prompt"] = prompt.toStdString();
  json["engine"] = engine.toStdString();
  // The user token is empty when the machine has no usable id; the key is sent anyway.
  json["userToken"] = GetUserToken().toStdString();
  json["language"] = settings.Language.toStdString();
  json["chatSession"] = chatId.toStdString();
  return json;
}

QString ExecuteRequest(const QByteArray& body, const TAiFlags& flags, const TAiPartialAnswer& partial) {
  // A stop already asked for ends the exchange before anything is sent.
  if (flags.Stopping()) return {};
  // The "chat" protocol setting picks the chat endpoint; otherwise the body goes to "/kestrel"
  // with the service token.
  if (AiChatProtocol()) return ExecuteChatRequest(body, flags, partial);
  return PostToAiService(QStringLiteral("/kestrel"), body, flags, AiToken());
}
