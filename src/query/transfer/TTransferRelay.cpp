// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/transfer/TTransferRelay.h"

#include "foundation/config/AiSettings.h"
#include "foundation/net/ServiceAddress.h"
#include "foundation/thread/RunOnWorker.h"
#include "platform/Platform.h"

#include <atomic>

namespace {
// The setting that ServiceUrlRefusal is given together with the URL it checks.
TServiceSetting RelaySetting() { return {QStringLiteral("relay service"), QStringLiteral("Transfer"), QString()}; }
}  // namespace

TRelayAnswer TTransferRelay::Get(const QString& pathAndQuery) const {
  THttpRequest request;
  request.method = QStringLiteral("GET");
  return Send(pathAndQuery, request);
}

TRelayAnswer TTransferRelay::Post(const QString& path, const TTransferFields& fields) const {
  THttpRequest request;
  request.method = QStringLiteral("POST");
  request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")}};
  request.body = TransferForm(fields);
  return Send(path, request);
}

// When ServiceUrlRefusal objects to the URL, the answer is Failed with that refusal and no request
// is sent.
TRelayAnswer TTransferRelay::Send(const QString& path, THttpRequest& request) const {
  TRelayAnswer answer;
  const QUrl url = ServiceUrl(TransferHost(), path);
  answer.error = ServiceUrlRefusal(url, RelaySetting());
  if (!answer.error.isEmpty()) return answer;
  request.url = url.toString();
  // The whole exchange is limited, silence included; no limit on a single wait.
  request.timeoutMs = 0;
  request.connectTimeoutMs = 0;
  request.totalTimeoutMs = totalLimitMs;
  // The progress callback returns false once stop is set; stop is also handed to RunOnWorker
  // together with the cancel check.
  std::atomic<bool> stop{false};
  request.progress = [&stop](qint64, qint64) { return !stop.load(); };
  THttpResponse response;
  RunOnWorker(
      [&] {
        response = Platform().http().send(request);
        return true;
      },
      cancelled_, stop);
  // A stopped request counts as Cancelled and carries no error, so the caller shows nothing.
  if (stop.load()) {
    answer.outcome = TRelayOutcome::Cancelled;
    answer.error.clear();
    return answer;
  }
  // The body is kept even when the request failed.
  answer.text = QString::fromUtf8(response.body);
  // A limit hit after the headers leaves status 200 with its error text.
  if (response.status == 200 && response.errorText.isEmpty())
    answer.outcome = TRelayOutcome::Answered;
  else if (!response.errorText.isEmpty())
    answer.error = response.errorText;
  else if (response.status == 0)
    answer.error = QStringLiteral("No answer from ") + url.host();
  else
    answer.error = QStringLiteral("HTTP status %1").arg(response.status);
  // Outcome stays Failed in every branch except a 200 with no error text. An error text wins over
  // the status; status 0 without one gives "No answer from <host>"; any other status, such as 404,
  // gives "HTTP status 404".
  return answer;
}
