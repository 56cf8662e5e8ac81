// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiServicePost.h"

#include "ai/AiError.h"
#include "ai/AiServiceAddress.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"

#include <QUrl>

namespace {
// 300000 ms is 300 s.
constexpr int kResponseTimeoutMs = 300000;
}  // namespace

THttpResponse CallAiHost(const TAiCall& call, const TAiFlags& flags) {
  const QUrl url = AiServiceUrl(call.host, call.path);
  const QString refusal = AiServiceUrlRefusal(url);
  // The check runs before any request is built, so a refused address sends nothing.
  if (!refusal.isEmpty()) throw EAiError(refusal);

  THttpRequest request;
  request.method = call.method;
  request.url = url.toString();
  // Content-Type is set only with a body; the Authorization header is appended after it.
  if (!call.body.isEmpty()) request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
  if (!call.token.isEmpty()) request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + call.token.toUtf8()});
  request.body = call.body;
  request.timeoutMs = kResponseTimeoutMs;
  request.connectTimeoutMs = call.connectTimeoutMs;
  // A call's own limit wins; otherwise the setting's seconds are turned into milliseconds (120 s
  // gives 120000).
  request.totalTimeoutMs = call.totalTimeoutMs > 0 ? call.totalTimeoutMs : AiResponseTimeLimitSeconds() * 1000;
  // The progress callback returns false once the flags ask to stop, which gives up the wait.
  request.progress = [&flags](qint64, qint64) { return !flags.Stopping(); };
  // Each piece reaches `call.received` only while no stop is asked for; `call` is captured by
  // reference and lives until send returns.
  if (call.received) request.received = [&flags, &call](const QByteArray& piece) { return !flags.Stopping() && call.received(piece); };
  return Platform().http().send(request);
}

QString WithoutToken(QString text, const QString& token) {
  // For example the token "abc" turns "bad abc" into "bad (token)"; an empty token leaves the text
  // as it is.
  if (!token.isEmpty()) text.replace(token, QStringLiteral("(token)"));
  return text;
}

QString PostToAiService(const QString& path, const QByteArray& body, const TAiFlags& flags, const QString& token,
                        const std::function<bool(const QByteArray&)>& received) {
  TAiCall call;
  call.host = AiHost();
  call.path = path;
  call.body = body;
  call.token = token;
  call.received = received;
  const THttpResponse response = CallAiHost(call, flags);
  // A stop after the call gives "" even when the exchange failed or the status was not 200.
  if (flags.Stopping()) return {};
  // Status 0 with an error text is a transport failure, reported with the client's message.
  if (!response.errorText.isEmpty() && response.status == 0) throw EAiError(response.errorText);
  // The text with the token hidden is used only for the status error below.
  const QString text = WithoutToken(QString::fromUtf8(response.body), token);
  if (response.status != 200)
    throw EAiError(QStringLiteral("AI request failed:\r\n") + QString::number(response.status) + QStringLiteral("\r\n\r\n") + text);
  return QString::fromUtf8(response.body);
}
