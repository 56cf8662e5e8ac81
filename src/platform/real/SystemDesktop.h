// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/DesktopSeam.h"

// The real desktop seam: opens files and addresses, reveals paths and beeps.
class TSystemDesktop : public IDesktopSeam {
public:
  bool openUrl(const QString& fileOrAddress) override;
  bool showInFileManager(const QString& path) override;
  void beep() override;
};
