// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TStopwatch.h"

#include "platform/Platform.h"

TStopwatch TStopwatch::StartNew() {
  TStopwatch s;
  s.Start();
  return s;
}

void TStopwatch::Start() {
  startMs_ = Platform().clock().monotonicMs();
  running_ = true;
}

void TStopwatch::Stop() {
  if (!running_) return;
  stopMs_ = Platform().clock().monotonicMs();
  running_ = false;
}

double TStopwatch::ElapsedMs() const {
  const qint64 end = running_ ? Platform().clock().monotonicMs() : stopMs_;
  return static_cast<double>(end - startMs_);
}
