// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory clipboard.
#include "platform/ClipboardSeam.h"

// Text and image are held apart, so setImage leaves text() unchanged. image() lets a test read the
// last image set.
class TScriptedClipboard : public IClipboardSeam {
public:
  QString text() override { return text_; }
  void setText(const QString& text) override { text_ = text; }
  void setImage(const QImage& image) override { image_ = image; }
  QImage image() const { return image_; }

private:
  QString text_;
  QImage image_;
};
