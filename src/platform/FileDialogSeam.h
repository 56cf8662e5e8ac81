// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Open, save and folder dialogs. An empty result (or list) means the user cancelled.
#include <QString>
#include <QStringList>

class IFileDialogSeam {
public:
  virtual ~IFileDialogSeam() = default;
  virtual QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QStringList getOpenFileNames(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QString getExistingDirectory(const QString& caption, const QString& dir) = 0;
};
