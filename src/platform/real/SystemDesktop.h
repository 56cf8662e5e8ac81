#pragma once
#include "platform/DesktopSeam.h"

class TSystemDesktop : public IDesktopSeam {
public:
  bool openUrl(const QString& fileOrAddress) override;
  bool showInFileManager(const QString& path) override;
  void beep() override;
};
