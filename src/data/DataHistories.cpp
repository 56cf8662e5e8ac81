// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataHistories.h"

#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The entry is the text after the first " WHERE ", matched with its capitals and blanks: "SELECT *
// FROM t\r\nWHERE x=1" becomes "SELECT * FROM t WHERE x=1" and yields "x=1", while a lower-case "
// where " yields the empty string.
QString FilterHistoryEntry(const QString& statement) {
  QString text = statement;
  // CR LF is replaced before the lone CR and LF, so one line break becomes one blank rather than
  // two.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString where = QStringLiteral(" WHERE ");
  const qsizetype pos = text.indexOf(where);
  return pos < 0 ? QString() : text.mid(pos + where.size());
}

void FilterHistoryAdd(QStringList& history, const QString& entry) {
  // Removing every equal entry before prepending keeps the entry exactly once, at index 0.
  history.removeAll(entry);
  history.prepend(entry);
  while (history.size() > kFilterHistoryMax) history.removeLast();
}

void ColumnHistoryAdd(QStringList& history, const QString& entry, bool all) {
  // Only an empty first entry, the "all columns" marker, is dropped, so a full set chosen twice in
  // a row leaves one empty entry, and a later partial set replaces it.
  if (!history.isEmpty() && history.first().isEmpty()) history.removeFirst();
  if (all) {
    history.prepend(QString());
  } else {
    history.removeAll(entry);
    history.prepend(entry);
  }
  while (history.size() > kColumnHistoryMax) history.removeLast();
}

bool ColumnInSet(const QString& entry, const QString& quotedName) {
  // Commas around both sides make the test match whole names: for the entry "a","c" the name "a"
  // is found, but the entry "ab","c" does not contain it.
  return (QLatin1Char(',') + entry + QLatin1Char(',')).contains(QLatin1Char(',') + quotedName + QLatin1Char(','));
}

QStringList ReadHistoryFile(const QString& path, bool keepEmptyFirst) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  QStringList lines;
  const QStringList raw = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QString line = raw.at(i);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // An empty line is kept only as the first of several pieces. For the text "\r\n" the split
    // gives two pieces, and the first is kept as "". The piece after a final line break is always
    // dropped, and an empty file gives an empty list.
    if (line.isEmpty() && !(keepEmptyFirst && i == 0 && raw.size() > 1)) continue;
    lines.append(line);
  }
  return lines;
}

bool WriteHistoryFile(const QString& path, const QStringList& lines) {
  // The folder is made first so that QSaveFile can create the file in it.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString text;
  for (const QString& line : lines) text += line + QLatin1String("\r\n");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !CommitWhole(file, text.toUtf8())) {
    DlgChyba(QStringLiteral("IO error - ") + path);
    return false;
  }
  return true;
}
