// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/charts/ChartFile.h"

#include "foundation/files/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool WriteChartFile(const QString& file, const QString& text) {
  // mkpath also succeeds when the folder already exists. When it fails, the function returns false
  // and the file is left untouched.
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
  QSaveFile out(file);
  // QSaveFile replaces the target only on commit. If open fails, CommitWhole is not called.
  return out.open(QIODevice::WriteOnly) && CommitWhole(out, text.toUtf8());
}
