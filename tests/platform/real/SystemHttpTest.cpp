// SPDX-License-Identifier: GPL-3.0-or-later
// The real HTTP seam against a loopback service: an answer that trickles in ends at the
// exchange's total limit, and an error status comes back named in the error text.
#include "platform/real/SystemHttp.h"

#include "support/CaseName.h"
#include "support/FakeAiService.h"

#include <gtest/gtest.h>

namespace {
// A GET request to the service's /ask path. Its timeouts are left at their defaults.
THttpRequest RequestTo(const TFakeAiService& service) {
  THttpRequest request;
  request.method = QStringLiteral("GET");
  request.url = service.Address() + QStringLiteral("/ask");
  return request;
}

TEST(SystemHttpTest, AnAnswerThatTricklesInEndsAtTheTotalLimit) {
  TFakeAiService service;
  service.Queue({200, QByteArray(400, 'x'), 0, false, 20});  // eight seconds, a byte every 20 ms
  THttpRequest request = RequestTo(service);
  request.timeoutMs = 2000;  // the answer is never that long silent
  request.totalTimeoutMs = 500;
  const THttpResponse response = TSystemHttp().send(request);
  // The 500 ms limit is shown as "0.5 s", and the host is named without its port.
  EXPECT_EQ(response.errorText, QStringLiteral("No complete answer from 127.0.0.1 within 0.5 s"));
  // At 20 ms per byte, roughly 25 bytes arrive before the 500 ms limit ends the exchange.
  EXPECT_LT(response.body.size(), 400);
  EXPECT_EQ(response.failure, THttpFailure::Timeout);
}

TEST(SystemHttpTest, AStreamedAnswerReachesTheCallerPieceByPieceAndFalseAborts) {
  TFakeAiService service;
  TFakeAiAnswer streamed;
  streamed.pieces = {QByteArrayLiteral("one "), QByteArrayLiteral("two "), QByteArrayLiteral("three")};
  streamed.trickleMs = 20;
  service.Queue(streamed);
  THttpRequest request = RequestTo(service);
  QList<QByteArray> pieces;
  // `received` is called with each piece as it arrives. Returning true lets the transfer continue.
  request.received = [&pieces](const QByteArray& piece) {
    pieces.append(piece);
    return true;
  };
  THttpResponse response = TSystemHttp().send(request);
  EXPECT_EQ(response.body, QByteArrayLiteral("one two three"));
  EXPECT_EQ(pieces.join(), response.body);
  // With 20 ms between pieces, they cannot all arrive in one read.
  EXPECT_GE(pieces.size(), 2);  // not all at once
  EXPECT_EQ(response.failure, THttpFailure::None);

  // With 200 ms between pieces, a callback that returns false on the first piece aborts before any
  // later piece arrives. The body keeps only what arrived up to that point.
  streamed.trickleMs = 200;
  service.Queue(streamed);
  request.received = [](const QByteArray&) { return false; };
  response = TSystemHttp().send(request);
  EXPECT_EQ(response.failure, THttpFailure::Cancelled);
  EXPECT_EQ(response.body, QByteArrayLiteral("one "));
}

TEST(SystemHttpTest, AHostThatTakesNoConnectionIsAConnectFailure) {
  QString address;
  {
    // The service is destroyed at the end of this block, so nothing listens at the saved address
    // any more.
    const TFakeAiService gone;
    address = gone.Address();
  }
  THttpRequest request;
  request.method = QStringLiteral("GET");
  request.url = address + QStringLiteral("/v1/models");
  const THttpResponse response = TSystemHttp().send(request);
  EXPECT_EQ(response.status, 0);
  EXPECT_EQ(response.failure, THttpFailure::Connect) << response.errorText.toStdString();
  EXPECT_FALSE(response.errorText.isEmpty());
}

// One status case. `name` becomes the test's name, and an empty `errorText` means no error is
// expected.
struct THttpStatusCase {
  const char* name;
  int status;
  const char* errorText;
};

class SystemHttpStatus : public ::testing::TestWithParam<THttpStatusCase> {};

TEST_P(SystemHttpStatus, AnErrorStatusIsNamed) {
  const THttpStatusCase& c = GetParam();
  TFakeAiService service;
  // The body looks like a valid answer, but only the status decides whether an error is reported.
  service.Queue({c.status, QByteArrayLiteral("{\"answer\":\"looks like one\"}"), 0, false});
  const THttpResponse response = TSystemHttp().send(RequestTo(service));
  EXPECT_EQ(response.status, c.status);
  EXPECT_EQ(response.errorText, QString::fromUtf8(c.errorText));
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemHttpStatus,
                         ::testing::Values(THttpStatusCase{"ok", 200, ""}, THttpStatusCase{"not found", 404, "HTTP status 404 Answer"},
                                           THttpStatusCase{"unauthorized", 401, "HTTP status 401 Answer"},
                                           THttpStatusCase{"server error", 503, "HTTP status 503 Answer"}),
                         TCaseName());
}  // namespace
