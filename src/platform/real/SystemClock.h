// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ClockSeam.h"

#include <QElapsedTimer>

// Wall time comes from the system clock. The monotonic values count from construction, because the
// constructor starts the timer, so each new instance begins near zero.
class TSystemClock : public IClockSeam {
public:
  TSystemClock() { timer_.start(); }
  QDateTime now() override { return QDateTime::currentDateTime(); }
  qint64 monotonicMs() override { return timer_.elapsed(); }
  qint64 monotonicNs() override { return timer_.nsecsElapsed(); }

private:
  QElapsedTimer timer_;
};
