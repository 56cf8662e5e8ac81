#include "platform/real/SystemHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

THttpResponse TSystemHttp::send(const THttpRequest& request) {
  QNetworkAccessManager manager;
  QNetworkRequest networkRequest{QUrl(request.url)};
  for (const auto& header : request.headers) networkRequest.setRawHeader(header.first, header.second);
  networkRequest.setTransferTimeout(request.timeoutMs);

  QNetworkReply* reply = request.method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0
                             ? manager.get(networkRequest)
                             : manager.post(networkRequest, request.body);
  QEventLoop loop;
  bool aborted = false;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (request.progress) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64 received, qint64 total) {
                       if (!request.progress(received, total)) {
                         aborted = true;
                         reply->abort();
                       }
                     });
  }
  loop.exec();

  THttpResponse response;
  response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  response.body = reply->readAll();
  if (aborted) response.errorText = QStringLiteral("Cancelled");
  else if (reply->error() != QNetworkReply::NoError && response.status == 0)
    response.errorText = reply->errorString();
  reply->deleteLater();
  return response;
}
