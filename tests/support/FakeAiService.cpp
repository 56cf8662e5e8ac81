// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeAiService.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

// Serves HTTP/1.1 on a loopback QTcpServer whose sockets live on the service's own thread and
// event loop; each connection's bytes build up until a complete request parses, which is then
// recorded and answered with NextAnswer's answer. The reply is written whole, dripped one body
// byte per tick, streamed piece by piece, or aborted. The queue, answer function, records,
// redirect location and abandon count are shared with the test thread under `mutex_`. The
// constructor blocks until the server listens, so `port_` is set before Address can be called.
QByteArray TFakeAiRequest::Header(const QByteArray& name) const {
  for (const auto& header : headers)
    if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
  return {};
}

namespace {
// Reads one request from the bytes received so far; false while it is incomplete.
bool ParseRequest(const QByteArray& bytes, TFakeAiRequest& request) {
  // The header ends at the first blank line; `end` is where "\r\n\r\n" starts.
  const qsizetype end = bytes.indexOf("\r\n\r\n");
  if (end < 0) return false;
  // Splitting on '\n' and trimming each line also drops the '\r'.
  const QList<QByteArray> lines = bytes.left(end).split('\n');
  // "POST /v1/x HTTP/1.1" gives method "POST" and path "/v1/x"; a missing part comes out empty.
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  request.path = first.value(1);
  request.headers.clear();
  qsizetype length = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    request.headers.append({name, value});
    // Without a content-length header the length stays 0 and the request has no body.
    if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
  }
  // Example: headers end at 100, 110 bytes held, length 20: 110 - 100 - 4 = 6 < 20, so keep
  // waiting.
  if (bytes.size() - end - 4 < length) return false;
  request.body = bytes.mid(end + 4, length);
  return true;
}

QByteArray ResponseBytes(const TFakeAiAnswer& answer, const QByteArray& location) {
  const QByteArray type = answer.pieces.isEmpty() ? QByteArrayLiteral("application/json") : QByteArrayLiteral("text/event-stream");
  // The reason phrase is always "Answer"; Content-Length counts the whole body even when it is
  // streamed, and "Location" is sent only for 3xx statuses.
  return "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Type: " + type + "\r\nContent-Length: " +
         QByteArray::number(answer.body.size()) + "\r\n" +
         (answer.status / 100 == 3 ? "Location: " + location + "\r\n" : QByteArray()) + "Connection: close\r\n\r\n" +
         answer.body;
}

void Serve(TFakeAiService& service, QTcpSocket* socket) {
  // Held by shared pointers so that every readyRead call and the disconnect handler see the same
  // buffer and flag.
  auto buffer = std::make_shared<QByteArray>();
  auto answered = std::make_shared<bool>(false);
  // A client that disconnects before a reply has started is counted as abandoned.
  QObject::connect(socket, &QTcpSocket::disconnected, socket, [&service, socket, answered] {
    if (!*answered) service.CountAbandoned();
    socket->deleteLater();
  });
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [&service, socket, buffer, answered] {
    buffer->append(socket->readAll());
    TFakeAiRequest request;
    // Still incomplete: keep the bytes and wait for the next readyRead.
    if (!ParseRequest(*buffer, request)) return;
    buffer->clear();
    service.Record(request);
    TFakeAiAnswer answer = service.NextAnswer(request);
    // The pieces are joined so that Content-Length matches the total the stream will send.
    if (!answer.pieces.isEmpty()) answer.body = answer.pieces.join();
    const QByteArray location = service.RedirectLocation();
    // The reply may run after a delay, by which time the socket may already be deleted; the
    // QPointer turns null when that happens.
    const QPointer<QTcpSocket> guarded(socket);
    const auto reply = [guarded, answer, answered, location] {
      if (guarded.isNull() || guarded->state() != QAbstractSocket::ConnectedState) return;
      *answered = true;
      if (answer.drop) {
        guarded->abort();
        return;
      }
      if (!answer.pieces.isEmpty()) {
        const QByteArray bytes = ResponseBytes(answer, location);
        // Only the headers go out now; the body follows one piece per timer tick.
        guarded->write(bytes.left(bytes.size() - answer.body.size()));
        auto next = std::make_shared<qsizetype>(0);
        auto* drip = new QTimer(guarded.data());
        QObject::connect(drip, &QTimer::timeout, guarded.data(), [guarded, pieces = answer.pieces, next, drip] {
          if (guarded.isNull() || guarded->state() != QAbstractSocket::ConnectedState) {
            drip->stop();
            return;
          }
          if (*next >= pieces.size()) {
            drip->stop();
            guarded->disconnectFromHost();
            return;
          }
          guarded->write(pieces[(*next)++]);
          guarded->flush();
        });
        // Pieces are at least 1 ms apart even when `trickleMs` is 0.
        drip->start(std::max(answer.trickleMs, 1));
        return;
      }
      // No trickle: the whole response is written, then the connection is closed.
      if (answer.trickleMs <= 0) {
        guarded->write(ResponseBytes(answer, location));
        guarded->disconnectFromHost();
        return;
      }
      const QByteArray bytes = ResponseBytes(answer, location);
      const qsizetype head = bytes.size() - answer.body.size();
      guarded->write(bytes.left(head));
      auto sent = std::make_shared<qsizetype>(head);
      auto* drip = new QTimer(guarded.data());
      // Sends one byte per tick after the head, and closes the connection once `sent` reaches the
      // end.
      QObject::connect(drip, &QTimer::timeout, guarded.data(), [guarded, bytes, sent, drip] {
        if (guarded.isNull() || guarded->state() != QAbstractSocket::ConnectedState || *sent >= bytes.size()) {
          drip->stop();
          if (!guarded.isNull() && *sent >= bytes.size()) guarded->disconnectFromHost();
          return;
        }
        guarded->write(bytes.mid((*sent)++, 1));
      });
      drip->start(answer.trickleMs);
    };
    // The socket is the context object, so the delayed reply is not called once the socket is
    // destroyed.
    if (answer.delayMs > 0) QTimer::singleShot(answer.delayMs, socket, reply);
    else reply();
  });
}
}  // namespace

TFakeAiService::TFakeAiService(quint16 port) {
  QSemaphore ready;
  thread_.reset(QThread::create([this, &ready, port] {
    QTcpServer server;
    // With port 0 the system picks a free port; serverPort reports the one actually in use.
    server.listen(QHostAddress::LocalHost, port);
    port_ = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
      while (QTcpSocket* socket = server.nextPendingConnection()) Serve(*this, socket);
    });
    QEventLoop loop;  // ended by the thread's quit()
    // Released only after `port_` is written and the connection handler is in place.
    ready.release();
    loop.exec();
  }));
  thread_->start();
  ready.acquire();
}

TFakeAiService::~TFakeAiService() {
  // quit ends the loop; the server is then destroyed on its own thread as the lambda returns.
  thread_->quit();
  thread_->wait();
}

QString TFakeAiService::Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void TFakeAiService::Queue(const TFakeAiAnswer& answer) {
  const QMutexLocker lock(&mutex_);
  answers_.push_back(answer);
}

void TFakeAiService::SetRedirectLocation(const QByteArray& location) {
  const QMutexLocker lock(&mutex_);
  location_ = location;
}

QByteArray TFakeAiService::RedirectLocation() const {
  const QMutexLocker lock(&mutex_);
  return location_;
}

QList<TFakeAiRequest> TFakeAiService::Requests() const {
  const QMutexLocker lock(&mutex_);
  return requests_;
}

int TFakeAiService::Abandoned() const {
  const QMutexLocker lock(&mutex_);
  return abandoned_;
}

void TFakeAiService::SetAnswerFunction(TAnswerFunction answer) {
  const QMutexLocker lock(&mutex_);
  answerFunction_ = std::move(answer);
}

// Queued answers are used first, in the order they were queued; only with an empty queue is the
// answer function used.
TFakeAiAnswer TFakeAiService::NextAnswer(const TFakeAiRequest& request) {
  TAnswerFunction function;
  {
    const QMutexLocker lock(&mutex_);
    if (!answers_.empty()) {
      TFakeAiAnswer answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    function = answerFunction_;
  }
  // Called after the mutex is released, so the function may call the service's locking methods
  // without deadlock.
  if (function) return function(request);
  // With neither a queued answer nor a function, every request gets a 404.
  return {404, QByteArrayLiteral("no answer scripted"), 0, false};
}

void TFakeAiService::Record(const TFakeAiRequest& request) {
  const QMutexLocker lock(&mutex_);
  requests_.append(request);
}

// Called from the disconnect handler when no reply started.
void TFakeAiService::CountAbandoned() {
  const QMutexLocker lock(&mutex_);
  ++abandoned_;
}
