// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand-offs to the desktop: default handlers, the file manager, the beep.
#include <QString>

class IDesktopSeam {
public:
  virtual ~IDesktopSeam() = default;
  // Opens a file path or a web address with the desktop's default handler.
  virtual bool openUrl(const QString& fileOrAddress) = 0;
  // Shows a file selected in the file manager (or opens its folder).
  virtual bool showInFileManager(const QString& path) = 0;
  virtual void beep() = 0;
};
