// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wall-clock time and a monotonic counter for measuring durations.
#include <QDateTime>

class IClockSeam {
public:
  virtual ~IClockSeam() = default;
  virtual QDateTime now() = 0;
  // Milliseconds from an arbitrary fixed start; only differences mean anything.
  virtual qint64 monotonicMs() = 0;
  // The same counter in nanoseconds, for timing runs shorter than a millisecond.
  virtual qint64 monotonicNs() = 0;
};
