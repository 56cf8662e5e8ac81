// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client of the relay service that carries a query to another computer: one request
// at a time to the host in "Transfer"/"Host" (https, or plain http on this computer only),
// sent from a worker thread while the window keeps drawing. A request ends early when the
// caller's cancel check says so (its dialog was closed) or when it has taken longer than
// its limit in all, however steadily the answer trickles in.
#include "query/transfer/TransferText.h"

#include <QString>
#include <functional>

struct THttpRequest;

enum class TRelayOutcome {
  Answered,   // status 200; `text` holds the answer
  Failed,     // no request was possible, no answer came, another status, or the time ran out
  Cancelled,  // the cancel check stopped it: nothing is to be shown
};

struct TRelayAnswer {
  TRelayOutcome outcome = TRelayOutcome::Failed;
  QString text;   // the answer's body as UTF-8
  QString error;  // why it failed
  bool Answered() const { return outcome == TRelayOutcome::Answered; }
};

class TTransferRelay {
public:
  static constexpr int kTotalLimitMs = 30000;

  explicit TTransferRelay(std::function<bool()> cancelled = {}) : cancelled_(std::move(cancelled)) {}

  // GET of `pathAndQuery`.
  TRelayAnswer Get(const QString& pathAndQuery) const;
  // POST of the fields as a form.
  TRelayAnswer Post(const QString& path, const TTransferFields& fields) const;

  // The longest a request may take in all (tests shorten it).
  int totalLimitMs = kTotalLimitMs;

private:
  TRelayAnswer Send(const QString& path, THttpRequest& request) const;

  std::function<bool()> cancelled_;
};
