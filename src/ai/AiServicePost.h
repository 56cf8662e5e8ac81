// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exchanges with the AI service, as every one of them goes: the address checked first,
// the given token as bearer (no "Authorization" header without one), 60 s to connect, 300 s
// of silence at most and the setting's limit for the whole answer
// (AiResponseTimeLimitSeconds), and the wait given up as soon as the assistant's flags ask
// to stop.
#include "ai/AiFlags.h"
#include "platform/HttpSeam.h"

#include <QByteArray>
#include <QString>
#include <functional>

// One exchange with the host of an AI service (the setting's or one being tried).
struct TAiCall {
  QString host;
  QString method = QStringLiteral("POST");
  QString path;
  QByteArray body;  // JSON; none for a GET
  QString token;    // empty: no "Authorization" header
  int connectTimeoutMs = 60000;
  int totalTimeoutMs = 0;  // 0: the setting's limit
  // Each piece of the answer as it arrives; false stops the exchange.
  std::function<bool(const QByteArray&)> received;
};

// Sends `call`; the answer as it came (any status). Throws EAiError, with nothing sent, when
// the host is not set or not allowed.
THttpResponse CallAiHost(const TAiCall& call, const TAiFlags& flags);

// `text` with every occurrence of `token` hidden, for a text that is shown or logged.
QString WithoutToken(QString text, const QString& token);

// The answer body decoded as UTF-8; "" when `flags` ask to stop after the call. Throws
// EAiError when nothing may be sent, when the exchange fails, or when the status is not 200.
// `received`, when given, gets the answer's pieces as they arrive.
QString PostToAiService(const QString& path, const QByteArray& body, const TAiFlags& flags, const QString& token,
                        const std::function<bool(const QByteArray&)>& received = {});
