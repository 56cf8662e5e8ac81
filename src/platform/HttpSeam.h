// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Synchronous HTTP(S) requests for the web services the program talks to.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

struct THttpRequest {
  QString method = QStringLiteral("POST");  // "POST" or "GET"
  QString url;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  int timeoutMs = 30000;         // the longest wait for the answer's next bytes
  int connectTimeoutMs = 0;      // the longest wait until the request is sent; 0: no own limit
  int totalTimeoutMs = 300000;   // the longest the whole exchange may take; 0: no own limit
  // Called as bytes arrive (received so far, total or -1), and every few tenths of a second
  // while waiting; returning false aborts.
  std::function<bool(qint64, qint64)> progress;
  // When set, called with each piece of the answer's body as it arrives (an answer that is
  // streamed shows while it comes); returning false aborts. The whole body is still returned.
  std::function<bool(const QByteArray&)> received;
};

// Why no answer came: the step of the exchange that failed.
enum class THttpFailure {
  None,       // an answer came (whatever its status)
  Connect,    // the host was not found or not reached
  Tls,        // the secure connection failed (certificate, handshake)
  Timeout,    // a time limit ran out
  Cancelled,  // the caller aborted
  Other,      // the connection broke or the answer was not HTTP
};

struct THttpResponse {
  int status = 0;  // HTTP status; 0 when no answer came
  QByteArray body;
  // Empty only on a completed exchange with a status below 400; an error status is named
  // here ("HTTP status 503 Service Unavailable"), so it is never taken for an answer.
  QString errorText;
  THttpFailure failure = THttpFailure::None;
};

class IHttpSeam {
public:
  virtual ~IHttpSeam() = default;
  virtual THttpResponse send(const THttpRequest& request) = 0;
};
