// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system clipboard: text and pictures.
#include <QImage>
#include <QString>

class IClipboardSeam {
public:
  virtual ~IClipboardSeam() = default;
  virtual QString text() = 0;
  virtual void setText(const QString& text) = 0;
  virtual void setImage(const QImage& image) = 0;
};
