// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FormatFile.h"

#include "catalog/ConnectionFolder.h"
#include "catalog/TTable.h"
#include "data/TFormat.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString GetFormatFile(const TTable& table, const QString& DbId) {
  return ConnectionFile(DbId, table.Name, QStringLiteral(".fcnd"));
}

bool SaveFormats(const TTable& table, const QString& DbId) {
  const QString fileName = GetFormatFile(table, DbId);
  QDir().mkpath(ConnectionFolder(DbId));
  QString text;
  // Only entries that are TFormat objects are written; any other kind in the list is skipped.
  for (const auto& base : table.formatList)
    if (const auto* format = dynamic_cast<const TFormat*>(base.get())) text += format->AsString() + QStringLiteral("\r\n");
  QSaveFile file(fileName);
  // On failure the box names the file, and false is returned.
  if (!file.open(QIODevice::WriteOnly) || !CommitWhole(file, text.toUtf8())) {
    DlgChyba(QStringLiteral("IO error - ") + fileName);
    return false;
  }
  return true;
}

void LoadFormats(TTable& table, const QString& DbId) {
  // Emptied first, so a missing or unreadable file leaves the table with no rules.
  table.formatList.clear();
  QDir().mkpath(ConnectionFolder(DbId));
  QFile file(GetFormatFile(table, DbId));
  // A missing file is normal and is not logged.
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    Log().AddNote(QStringLiteral("ERROR: cannot read ") + file.fileName());
    return;
  }
  const QString text = QString::fromUtf8(file.readAll());
  // Splitting on LF and chopping a final CR reads both LF and CR LF files.
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty()) continue;
    auto format = std::make_unique<TFormat>();
    // A rule whose Assign fails is still added, so the list keeps every line. The log shows only
    // the line's text before its first U+0008 character.
    if (!format->Assign(line))
      Log().AddNote(QStringLiteral("ERROR: unknown colour in ") + file.fileName() + QStringLiteral(": ") + line.section(QChar(0x0008), 0, 0));
    table.formatList.push_back(std::move(format));
  }
}
