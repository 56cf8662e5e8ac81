// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the AI web service (and other web services) on the loopback address,
// answered from a thread of its own: each request gets the next scripted answer (status,
// body, a delay, or a dropped connection) or, when none is queued, the answer function's
// answer, and is recorded with its method, path, headers and body. Reached over plain http
// through the real HTTP seam.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <deque>
#include <functional>
#include <memory>

struct TFakeAiAnswer {
  int status = 200;
  QByteArray body;
  int delayMs = 0;    // wait this long before answering
  bool drop = false;  // close the connection without an answer
  int trickleMs = 0;  // the body goes one byte at a time, this far apart (0: all at once)
  // When not empty: the body is these pieces, each sent on its own `trickleMs` apart (a
  // streamed answer), as "text/event-stream".
  QList<QByteArray> pieces{};
};

struct TFakeAiRequest {
  QByteArray method;
  QByteArray path;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QByteArray Header(const QByteArray& name) const;  // "" when missing; the name in any case
};

class TFakeAiService {
public:
  // Answers a request when no answer is queued; runs on the service's thread.
  using TAnswerFunction = std::function<TFakeAiAnswer(const TFakeAiRequest&)>;

  // `port` 0: any free port.
  explicit TFakeAiService(quint16 port = 0);
  ~TFakeAiService();
  TFakeAiService(const TFakeAiService&) = delete;
  TFakeAiService& operator=(const TFakeAiService&) = delete;

  // "http://127.0.0.1:port"
  QString Address() const;
  void Queue(const TFakeAiAnswer& answer);
  void QueueJson(const QByteArray& body) { Queue({200, body, 0, false}); }
  void SetAnswerFunction(TAnswerFunction answer);
  // Answers with a 3xx status carry this "Location" header.
  void SetRedirectLocation(const QByteArray& location);
  QList<TFakeAiRequest> Requests() const;
  // Requests whose connection was closed by the client before the answer went out.
  int Abandoned() const;

  // Used on the service's thread.
  TFakeAiAnswer NextAnswer(const TFakeAiRequest& request);
  QByteArray RedirectLocation() const;
  void Record(const TFakeAiRequest& request);
  void CountAbandoned();

private:
  mutable QMutex mutex_;
  std::deque<TFakeAiAnswer> answers_;
  TAnswerFunction answerFunction_;
  QList<TFakeAiRequest> requests_;
  QByteArray location_;
  int abandoned_ = 0;
  quint16 port_ = 0;
  std::unique_ptr<QThread> thread_;
};
