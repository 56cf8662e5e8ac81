// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/export/ColumnTemplateHistory.h"

#include "data/DataHistories.h"
#include "foundation/files/Files.h"

#include <QRegularExpression>

namespace {
// The marker that stands for a line break inside a stored template.
const QString kLineBreak = QStringLiteral("<#br>");
}

QString ColumnTemplateHistoryPath() { return AppDataPath() + QStringLiteral("/exportcolumns.txt"); }

QStringList DefaultColumnTemplates() {
  return {QStringLiteral("%COLUMN% = \"\";"), QStringLiteral("    const _%column% = '%COLUMN%';"),
          QStringLiteral("    property %Column%: string read f%Column% write f%Column%;")};
}

QStringList LoadColumnTemplates(const QString& path) {
  QStringList history = ReadHistoryFile(path);
  // The defaults are returned without being written, so the file appears only once a list is
  // saved.
  return history.isEmpty() ? DefaultColumnTemplates() : history;
}

QString StoredColumnTemplate(const QString& text) {
  // CR LF is tried before CR and LF so that it becomes one marker: "a\r\nb" is stored as
  // "a<#br>b".
  static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
  QString stored = text;
  return stored.replace(lineBreak, kLineBreak);
}

QString EditedColumnTemplate(const QString& stored) {
  QString text = stored;
  // Every marker becomes LF, so a template written with CR LF comes back with LF.
  return text.replace(kLineBreak, QStringLiteral("\n"));
}

bool AddColumnTemplate(QStringList& history, const QString& stored) {
  // Only the first entry is compared; an equal older entry stays where it is.
  if (!history.isEmpty() && history.first() == stored) return false;
  history.prepend(stored);
  while (history.size() > kColumnTemplateHistoryMax) history.removeLast();
  return true;
}

bool SaveColumnTemplates(const QString& path, const QStringList& history) { return WriteHistoryFile(path, history); }
