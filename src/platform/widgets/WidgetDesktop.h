// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop hand-offs of the windowed program: as the system's, but the beep is the
// window system's own (heard where a terminal bell is not).
#include "platform/real/SystemDesktop.h"

class TWidgetDesktop : public TSystemDesktop {
public:
  void beep() override;
};
