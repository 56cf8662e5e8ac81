// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/UrlOpenRun.h"

#include "platform/Platform.h"

#include <algorithm>

qint64 TUrlOpenRun::IntervalMs(int position) {
  // Out-of-range positions are clamped. Position 0 gives 1000 ms, 3 gives 3000 ms and 10 gives
  // 30000 ms.
  const int p = std::clamp(position, 1, maxSpeed);
  return p == maxSpeed ? qint64{p} * 3000 : qint64{p} * 1000;
}

bool TUrlOpenRun::Tick(qint64 nowMs) {
  if (Finished()) return false;
  // While paused or not yet due, nothing opens but the run still reports true. A dueMs_ of -1
  // makes the first address open on the first tick.
  if (paused_ || (dueMs_ >= 0 && nowMs < dueMs_)) return true;
  Platform().desktop().openUrl(addresses_[next_]);
  ++next_;
  dueMs_ = nowMs + IntervalMs(speed_);
  return !Finished();
}

void TUrlOpenRun::Continue(qint64 nowMs) {
  paused_ = false;
  dueMs_ = nowMs + IntervalMs(speed_);
}
