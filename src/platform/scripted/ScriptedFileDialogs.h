// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File dialogs for tests: each call takes the next queued answer (empty = cancelled).
#include "platform/FileDialogSeam.h"

#include <deque>

class TScriptedFileDialogs : public IFileDialogSeam {
public:
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QStringList getOpenFileNames(const QString& caption, const QString& dir, const QString& filter) override;
  QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString getExistingDirectory(const QString& caption, const QString& dir) override;

  std::deque<QStringList> answers;
  QStringList captionsShown;
  QStringList proposedNames;  // the file names a save dialog proposed

private:
  QStringList next(const QString& caption);
};
