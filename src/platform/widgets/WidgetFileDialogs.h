// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/FileDialogSeam.h"

// The widget side of the file dialog seam: each method is one call to the matching static
// QFileDialog function, with the active window as its parent.
class TWidgetFileDialogs : public IFileDialogSeam {
public:
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QStringList getOpenFileNames(const QString& caption, const QString& dir, const QString& filter) override;
  QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString getExistingDirectory(const QString& caption, const QString& dir) override;
};
