// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/MessageBoxSeam.h"

// Shows each request as a modal QMessageBox and returns a modal result.
class TWidgetMessageBoxes : public IMessageBoxSeam {
public:
  int show(const TMessageBoxRequest& request) override;
};
