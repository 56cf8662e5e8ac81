// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/thread/TObjectLoop.h"

bool TObjectLoop::Run(int count, const std::function<void(int)>& step) {
  for (int i = 0; i < count; ++i) {
    // The stop flag is read after the breath, so a Stop pressed while the window drew ends the
    // loop before the next step.
    if (i > 0 && breath_) breath_();
    if (StopAsked()) return false;
    step(i);
  }
  return !StopAsked();
}
