// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local backend: when "AI"/"Protocol" is "chat", a request meant for the AI service goes
// to an OpenAI-compatible chat endpoint ("AI"/"Host" + "/v1/chat/completions", model
// "AI"/"Model") as a fixed instruction that describes the answer object, the earlier turns
// of the same chat (the last kChatTurnsKept messages, kept for the run) and the prompt.
#include "ai/AiFlags.h"
#include "ai/AiRequest.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

inline constexpr int kChatTurnsKept = 20;

// "AI"/"Protocol" is "chat" (any letter case).
bool AiChatProtocol();
// The chat request for a request object of the AI service's own protocol, with `history`
// (earlier messages, oldest first) between the instruction and the prompt.
// With `stream` the answer is asked for as server-sent events.
nlohmann::ordered_json BuildChatRequest(const nlohmann::ordered_json& request, const nlohmann::ordered_json& history,
                                        const QString& model, bool stream = false);
// The answer object for a chat answer's message text: the text itself when it is a JSON
// object (also in a code fence of its own), else {"text_response": text}.
QString ChatContentAsAnswer(const QString& content);
// Sends `body` (a request of the AI service's own protocol) through the chat endpoint and
// returns the answer object's text. Stops and throws as ExecuteRequest does. With `partial`
// the answer is streamed and `partial` gets what the chat shows of it each time it grows.
QString ExecuteChatRequest(const QByteArray& body, const TAiFlags& flags, const TAiPartialAnswer& partial = {});
// Forgets every chat's turns.
void ForgetChatTurns();
