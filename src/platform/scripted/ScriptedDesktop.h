// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records what would have been opened or shown.
#include "platform/DesktopSeam.h"

#include <QStringList>

class TScriptedDesktop : public IDesktopSeam {
public:
  bool openUrl(const QString& fileOrAddress) override {
    opened.append(fileOrAddress);
    return true;
  }
  bool showInFileManager(const QString& path) override {
    shownInFileManager.append(path);
    return true;
  }
  void beep() override { ++beeps; }

  QStringList opened;
  QStringList shownInFileManager;
  int beeps = 0;
};
