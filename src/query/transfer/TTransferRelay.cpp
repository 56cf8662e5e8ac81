// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/transfer/TTransferRelay.h"

#include "foundation/config/AiSettings.h"
#include "foundation/net/ServiceAddress.h"
#include "foundation/thread/RunOnWorker.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <atomic>

namespace {
TServiceSetting RelaySetting() { return {QStringLiteral("relay service"), QStringLiteral("Transfer")}; }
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

TRelayAnswer TTransferRelay::Send(const QString& path, THttpRequest& request) const {
  TRelayAnswer answer;
  const QUrl url = ServiceUrl(TransferHost(), path);
  answer.error = ServiceUrlRefusal(url, RelaySetting());
  if (!answer.error.isEmpty()) return answer;
  request.url = url.toString();
  // The whole exchange is limited here, silence included (0: the seam sets no limit of its
  // own).
  request.timeoutMs = 0;
  request.connectTimeoutMs = 0;
  request.totalTimeoutMs = 0;
  std::atomic<bool> stop{false};
  std::atomic<bool> late{false};
  QElapsedTimer clock;
  clock.start();
  const int limit = totalLimitMs;
  request.progress = [&stop, &late, &clock, limit](qint64, qint64) {
    if (clock.elapsed() > limit) late.store(true);
    return !stop.load() && !late.load();
  };
  THttpResponse response;
  RunOnWorker(
      [&] {
        response = Platform().http().send(request);
        return true;
      },
      cancelled_, stop);
  if (stop.load()) {
    answer.outcome = TRelayOutcome::Cancelled;
    answer.error.clear();
    return answer;
  }
  answer.text = QString::fromUtf8(response.body);
  if (late.load())
    answer.error = QStringLiteral("No complete answer from %1 within %2 s").arg(url.host()).arg(limit / 1000.0);
  else if (response.status == 0)
    answer.error = response.errorText.isEmpty() ? QStringLiteral("No answer from ") + url.host() : response.errorText;
  else if (response.status != 200)
    answer.error = response.errorText.isEmpty() ? QStringLiteral("HTTP status %1").arg(response.status) : response.errorText;
  else
    answer.outcome = TRelayOutcome::Answered;
  return answer;
}
