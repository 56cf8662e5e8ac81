// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ClipboardSeam.h"

// The real IClipboardSeam, passing every call on to Qt's clipboard.
class TSystemClipboard : public IClipboardSeam {
public:
  QString text() override;
  void setText(const QString& text) override;
  void setImage(const QImage& image) override;
};
