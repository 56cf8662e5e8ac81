// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TQueryHistory.h"

#include "catalog/ConnectionFolder.h"
#include "data/DataHistories.h"

#include <QRegularExpression>

void TQueryHistory::Load(const QString& dbId) {
  // An empty id leaves file_ empty, which Add checks so that history is never written.
  file_ = dbId.isEmpty() ? QString() : ConnectionFolder(dbId) + QStringLiteral("/.txt");
  items_ = file_.isEmpty() ? QStringList() : ReadHistoryFile(file_);
  // A file with more lines than maxEntries keeps only its first 30, the newest ones, since Add
  // writes newest first.
  if (items_.size() > maxEntries) items_ = items_.mid(0, maxEntries);
}

bool TQueryHistory::Add(const QString& statement) {
  const QString entry = ToEntry(statement);
  // A blank statement counts as success: nothing needed writing.
  if (entry.trimmed().isEmpty()) return true;
  // The comparison uses the stored form, so a statement typed again with LF instead of CR LF still
  // replaces its older entry.
  items_.removeAll(entry);
  items_.prepend(entry);
  if (items_.size() > maxEntries) items_ = items_.mid(0, maxEntries);
  return file_.isEmpty() || WriteHistoryFile(file_, items_);
}

QString TQueryHistory::ToEntry(const QString& statement) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  QString entry = statement;
  // For example, "SELECT 1\n-- note\nFROM t" is stored as "SELECT 1\t-- note\tFROM t" and comes
  // back with CR LF between the lines.
  return entry.replace(lineBreak, QStringLiteral("\t"));
}

QString TQueryHistory::ToStatement(const QString& entry) {
  QString statement = entry;
  return statement.replace(QLatin1Char('\t'), QLatin1String("\r\n"));
}
