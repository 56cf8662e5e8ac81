// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stopwatch on the clock seam's monotonic counter, in nanoseconds: a run shorter than a
// millisecond still counts.
#include <QtGlobal>

class TStopwatch {
public:
  // A started stopwatch.
  static TStopwatch StartNew();
  void Start();
  void Stop();
  bool IsRunning() const { return running_; }
  // Elapsed milliseconds: up to now while running, up to Stop() afterwards.
  double ElapsedMs() const;

private:
  qint64 startNs_ = 0;
  qint64 stopNs_ = 0;
  bool running_ = false;
};
