// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock that stands still until a test moves it.
#include "platform/ClockSeam.h"

class TScriptedClock : public IClockSeam {
public:
  QDateTime now() override { return current; }
  qint64 monotonicMs() override { return monotonic; }
  qint64 monotonicNs() override { return monotonic * kNsPerMs + subMsNs_; }
  void advanceMs(qint64 ms) {
    current = current.addMSecs(ms);
    monotonic += ms;
  }
  // Moves the monotonic counter only, by less than a millisecond as well.
  void advanceNs(qint64 ns) {
    const qint64 total = monotonicNs() + ns;
    monotonic = total / kNsPerMs;
    subMsNs_ = total % kNsPerMs;
  }

  QDateTime current{QDate(2024, 1, 5), QTime(10, 20, 30)};
  qint64 monotonic = 0;

private:
  static constexpr qint64 kNsPerMs = 1000000;
  qint64 subMsNs_ = 0;
};
