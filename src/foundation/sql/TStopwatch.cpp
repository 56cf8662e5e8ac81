// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TStopwatch.h"

#include "platform/Platform.h"

TStopwatch TStopwatch::StartNew() {
  TStopwatch s;
  s.Start();
  return s;
}

void TStopwatch::Start() {
  startNs_ = Platform().clock().monotonicNs();
  running_ = true;
}

void TStopwatch::Stop() {
  // Stopping a stopped watch keeps the earlier stop time.
  if (!running_) return;
  stopNs_ = Platform().clock().monotonicNs();
  running_ = false;
}

double TStopwatch::ElapsedMs() const {
  constexpr double kNsPerMs = 1e6;
  const qint64 end = running_ ? Platform().clock().monotonicNs() : stopNs_;
  // Before any Start both times are 0, giving 0; 1,500,000 ns elapsed gives 1.5 ms.
  return static_cast<double>(end - startNs_) / kNsPerMs;
}
