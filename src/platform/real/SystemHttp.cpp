// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real/SystemHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int kPollMs = 100;
constexpr int kFirstErrorStatus = 400;

// The step a network error of Qt's stopped at.
THttpFailure FailureOf(QNetworkReply::NetworkError error) {
  switch (error) {
  case QNetworkReply::ConnectionRefusedError:
  case QNetworkReply::HostNotFoundError:
  case QNetworkReply::NetworkSessionFailedError:
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::UnknownNetworkError:
  case QNetworkReply::ProxyConnectionRefusedError:
  case QNetworkReply::ProxyNotFoundError:
  case QNetworkReply::ProxyTimeoutError:
  case QNetworkReply::ProxyAuthenticationRequiredError:
  case QNetworkReply::UnknownProxyError: return THttpFailure::Connect;
  case QNetworkReply::SslHandshakeFailedError:
  case QNetworkReply::InsecureRedirectError: return THttpFailure::Tls;
  case QNetworkReply::TimeoutError:
  case QNetworkReply::OperationCanceledError: return THttpFailure::Timeout;  // the silence limit aborts so
  default: return THttpFailure::Other;
  }
}
}  // namespace

// The manager, the reply and the wait all belong to the calling thread, so a worker thread
// may send as well as the window's thread. While the window's thread waits, it draws but
// takes no user input.
THttpResponse TSystemHttp::send(const THttpRequest& request) {
  QNetworkAccessManager manager;
  QNetworkRequest networkRequest{QUrl(request.url)};
  for (const auto& header : request.headers) networkRequest.setRawHeader(header.first, header.second);
  networkRequest.setTransferTimeout(request.timeoutMs);
  // A redirect is answered as it came (a 3xx status): following it would send the request,
  // with its authorization header, to an address nobody checked.
  networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  QNetworkReply* reply = request.method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0
                             ? manager.get(networkRequest)
                             : manager.post(networkRequest, request.body);
  QEventLoop loop;
  bool aborted = false;
  bool connectTimedOut = false;
  qint64 received = 0;
  qint64 total = -1;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QByteArray streamed;  // what `received` was given
  if (request.received) {
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
      if (aborted) return;
      const QByteArray piece = reply->readAll();
      if (piece.isEmpty()) return;
      streamed += piece;
      if (!request.received(piece)) {
        aborted = true;
        reply->abort();
      }
    });
  }

  const auto askToGoOn = [&] {
    if (aborted || !request.progress || reply->isFinished()) return;
    if (!request.progress(received, total)) {
      aborted = true;
      reply->abort();
    }
  };
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 bytes, qint64 of) {
    received = bytes;
    total = of;
    askToGoOn();
  });
  QTimer poll;
  if (request.progress) {
    QObject::connect(&poll, &QTimer::timeout, &loop, askToGoOn);
    poll.start(kPollMs);
  }

  // A limit that ends the exchange once its time is up (0: none), setting `hit`.
  const auto startLimit = [&](QTimer& limit, int ms, bool& hit) {
    if (ms <= 0) return;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&reply, &hit] {
      if (reply->isFinished()) return;
      hit = true;
      reply->abort();
    });
    limit.start(ms);
  };
  QTimer connectLimit;
  startLimit(connectLimit, request.connectTimeoutMs, connectTimedOut);
  QObject::connect(reply, &QNetworkReply::requestSent, &connectLimit, &QTimer::stop);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectLimit, &QTimer::stop);
  // The request's own limit counts silence only: an answer that trickles in would go on
  // for ever without this one.
  QTimer totalLimit;
  bool totalTimedOut = false;
  startLimit(totalLimit, request.totalTimeoutMs, totalTimedOut);

  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  poll.stop();
  connectLimit.stop();
  totalLimit.stop();

  THttpResponse response;
  response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  response.body = streamed;
  if (reply->isOpen()) {
    const QByteArray rest = reply->readAll();
    response.body += rest;
    if (request.received && !rest.isEmpty() && !aborted && !request.received(rest)) aborted = true;
  }
  const QString host = QUrl(request.url).host();
  if (aborted) {
    response.errorText = QStringLiteral("Cancelled");
    response.failure = THttpFailure::Cancelled;
  } else if (connectTimedOut) {
    response.errorText = QStringLiteral("No connection to %1 within %2 s").arg(host).arg(request.connectTimeoutMs / 1000);
    response.failure = THttpFailure::Timeout;
  } else if (totalTimedOut) {
    response.errorText = QStringLiteral("No complete answer from %1 within %2 s").arg(host).arg(request.totalTimeoutMs / 1000.0);
    response.failure = THttpFailure::Timeout;
  } else if (reply->error() != QNetworkReply::NoError && response.status == 0) {
    response.failure = FailureOf(reply->error());
    response.errorText = reply->error() == QNetworkReply::OperationCanceledError
                             ? QStringLiteral("No answer from %1 for %2 s").arg(host).arg(request.timeoutMs / 1000.0)
                             : reply->errorString();
  } else if (response.status >= kFirstErrorStatus) {
    response.errorText = QStringLiteral("HTTP status %1 %2")
                             .arg(response.status)
                             .arg(QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()))
                             .trimmed();
  }
  delete reply;
  return response;
}
