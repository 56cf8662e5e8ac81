// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stopwatch on the clock seam's monotonic counter.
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
  qint64 startMs_ = 0;
  qint64 stopMs_ = 0;
  bool running_ = false;
};
