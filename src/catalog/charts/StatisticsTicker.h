// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics page's rhythm: the progress bar advances one step a second up to its
// maximum; the step after that empties it and the page is written again (every 11 s).
class TStatisticsTicker {
public:
  static constexpr int kMaximum = 10;
  // Advances; true when this step rewrites the page.
  bool Step() {
    if (progress_ < kMaximum) {
      ++progress_;
      return false;
    }
    progress_ = 0;
    return true;
  }
  void Reset() { progress_ = 0; }
  int Progress() const { return progress_; }

private:
  int progress_ = 0;
};
