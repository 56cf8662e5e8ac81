// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/export/ExportFile.h"

#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"

#include <QSaveFile>

QString ExportText(const QStringList& lines) {
  qsizetype size = 0;
  // The size counts one extra character per line for its '\n', so the text is allocated once; each
  // line, the last one included, ends with LF, and an empty list gives empty text.
  for (const QString& line : lines) size += line.size() + 1;
  QString text;
  text.reserve(size);
  for (const QString& line : lines) {
    text += line;
    text += QLatin1Char('\n');
  }
  return text;
}

QString AskExportFile(const QString& name) {
  // The suggested file name is the name passed through SafeFileName, with ".sql" added.
  return Platform().fileDialogs().getSaveFileName(QStringLiteral("Save as"), SafeFileName(name) + QStringLiteral(".sql"),
                                                  QStringLiteral("*.sql (*.sql)"));
}

bool WriteExportFile(const QString& path, const QString& text) {
  // QSaveFile replaces the file at path only when it is committed, so a failed open or commit
  // shows the error box with the path and returns false.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && CommitWhole(file, text.toUtf8())) return true;
  DlgChyba(QStringLiteral("IO error - ") + path);
  return false;
}

bool SaveExportFile(const QString& path, const QString& text) {
  if (!WriteExportFile(path, text)) return false;
  // The file manager is opened only after the write succeeded.
  Platform().desktop().showInFileManager(path);
  return true;
}

bool SaveQueryToFile(const QString& label, const QString& text) {
  // A "no" returns false before the save dialog is shown.
  if (!DlgOtazka(QStringLiteral("Do you want to save ") + label + QStringLiteral(" to file?"))) return false;
  const QString path = AskExportFile(label);
  // An empty path means the save dialog was cancelled: nothing is written.
  return !path.isEmpty() && SaveExportFile(path, text);
}

bool ExportFunctionFoFile(TDb& db, TFunction& routine) {
  if (!DlgOtazka(QStringLiteral("Do you want to save ") + routine.getObjectName().toLower() + QLatin1Char(' ') +
                 routine.Name + QStringLiteral(" to file?")))
    return false;
  QString definition;
  try {
    // A server error while reading the definition is shown in a box and ends the export before any
    // file is chosen.
    definition = routine.getDefinition(db);
  } catch (const ESqlError& e) {
    DlgChyba(e.Message());
    return false;
  }
  // A blank definition is reported, and the save dialog is not opened.
  if (definition.trimmed().isEmpty()) {
    DlgChyba(QStringLiteral("The server does not show the definition of ") + routine.Name + QStringLiteral(": nothing was written."));
    return false;
  }
  const QString path = AskExportFile(routine.Name);
  // The definition is written with one LF appended to its end.
  return !path.isEmpty() && SaveExportFile(path, definition + QLatin1Char('\n'));
}
