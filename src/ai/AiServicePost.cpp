// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiServicePost.h"

#include "ai/AiError.h"
#include "ai/AiServiceAddress.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"

namespace {
constexpr int kConnectTimeoutMs = 60000;
constexpr int kResponseTimeoutMs = 300000;
}  // namespace

QString PostToAiService(const QString& path, const QByteArray& body, const TAiFlags& flags, const QString& token) {
  const QUrl url = AiServiceUrl(AiHost(), path);
  const QString refusal = AiServiceUrlRefusal(url);
  if (!refusal.isEmpty()) throw EAiError(refusal);

  THttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = url.toString();
  request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
  if (!token.isEmpty()) request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
  request.body = body;
  request.timeoutMs = kResponseTimeoutMs;
  request.connectTimeoutMs = kConnectTimeoutMs;
  request.totalTimeoutMs = AiResponseTimeLimitSeconds() * 1000;
  request.progress = [&flags](qint64, qint64) { return !flags.Stopping(); };

  const THttpResponse response = Platform().http().send(request);
  if (flags.Stopping()) return {};
  if (!response.errorText.isEmpty() && response.status == 0) throw EAiError(response.errorText);
  const QString text = QString::fromUtf8(response.body);
  if (response.status != 200)
    throw EAiError(QStringLiteral("AI request failed:\r\n") + QString::number(response.status) + QStringLiteral("\r\n\r\n") + text);
  return text;
}
