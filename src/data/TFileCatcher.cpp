// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TFileCatcher.h"

#include "catalog/selection/ScriptFileRun.h"
#include "foundation/Dialogs.h"

#include <QMimeData>
#include <QUrl>

// Only URLs naming local files are kept, as local paths; other URLs in the drop are ignored.
TFileCatcher::TFileCatcher(const QMimeData& drop, const QPoint& point) : point_(point) {
  for (const QUrl& url : drop.urls())
    if (url.isLocalFile()) files_ << url.toLocalFile();
}

int OpenDroppedFiles(const QStringList& files, const TOpenInQueryTab& openInQueryTab) {
  if (files.isEmpty() || !openInQueryTab) return 0;
  // A single file opens without a question. Several files open only after a Yes to a box that
  // lists them one per line.
  if (files.size() > 1 && !DlgOtazka(QStringLiteral("Open these files?\n\n") + files.join(QLatin1Char('\n')))) return 0;
  int opened = 0;
  for (const QString& fileName : files) {
    QString text;
    // An unreadable file is reported and skipped; the rest still open, and it is not counted.
    if (!ReadScriptFile(fileName, text)) {
      DlgChyba(QStringLiteral("The file ") + fileName + QLatin1String(" cannot be read."));
      continue;
    }
    openInQueryTab(text, fileName);
    ++opened;
  }
  return opened;
}
