// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/WidgetDesktop.h"

#include <QApplication>

// Rings through QApplication instead of the beep of TSystemDesktop.
void TWidgetDesktop::beep() { QApplication::beep(); }
