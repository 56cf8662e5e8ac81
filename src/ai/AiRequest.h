// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One exchange with the AI service: the request object, its ASCII-only JSON text, and the
// POST that sends it and returns the answer text.
#include "ai/AiFlags.h"
#include "ai/TAISettings.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>

// Gets the text of an answer that is still arriving, each time it grows.
using TAiPartialAnswer = std::function<void(const QString& text)>;

// The JSON text of `json` in which every character above 127 and every control character
// is escaped, so the text is pure ASCII ("á" is written \u00e1).
QByteArray AsciiJson(const nlohmann::ordered_json& json);

// The request object: "prompt", "engine" (the selected connection's driver id),
// "userToken", "language" and "chatSession", in this order.
nlohmann::ordered_json BuildRequestJson(const TAISettings& settings, const QString& prompt, const QString& engine,
                                        const QString& chatId);

// Sends one request body to the service ("AI"/"Host" + "/kestrel", or the local chat
// endpoint when "AI"/"Protocol" is "chat") and returns the answer text. Returns "" at once,
// and "" after the answer, when `flags` ask to stop. Throws EAiError: the address is not set
// or not allowed (nothing is sent), the exchange failed (the client's message), or the
// status is not 200 ("AI request failed:" CR LF status CR LF CR LF body). With `partial`, the
// chat endpoint is asked to stream its answer and `partial` sees it grow; the service's own
// protocol answers whole.
QString ExecuteRequest(const QByteArray& body, const TAiFlags& flags, const TAiPartialAnswer& partial = {});
