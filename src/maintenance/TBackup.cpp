// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/TBackup.h"

#include "foundation/files/Files.h"
#include "foundation/text/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Doubles every backtick in the name and wraps the result in backticks, the way MySQL quotes an
// identifier. For example, a`b becomes `a``b`. checkSum() accepts this form as well as the bare
// name.
QString CheckSumLineName(const QString& table) {
  QString quoted = table;
  quoted.replace(QLatin1Char('`'), QLatin1String("``"));
  return QLatin1Char('`') + quoted + QLatin1Char('`');
}

// A whole-database backup has an empty dirDbName, so its folder is BackupDir/date itself. Any
// other object lies one level deeper, in the connection's folder.
QString TBackup::Dir() const {
  QDir folder(QDir(dir).filePath(dirDate));
  return dirDbName.isEmpty() ? folder.path() : folder.filePath(dirDbName);
}

QString TBackup::fileName() const {
  const QDir folder(Dir());
  const QString base = SafeFileName(table);
  // The order of the extensions decides which file wins when more than one exists under the same
  // base name.
  for (const char* extension : {".zip", ".sql", ".dump"}) {
    const QString path = folder.filePath(base + QLatin1String(extension));
    // isFile() skips a directory that happens to carry the name. The returned path is normalised.
    if (QFileInfo(path).isFile()) return QDir::cleanPath(path);
  }
  return {};
}

bool TBackup::isCompressed() const { return fileName().endsWith(QLatin1String(".zip")); }

QString TBackup::fileSize() const {
  const QString file = fileName();
  return file.isEmpty() ? QString() : StgVelkostSuboru(QStringLiteral("B"), VelkostSuboru(file));
}

QString TBackup::checkSum() const {
  QFile file(QDir(Dir()).filePath(QStringLiteral("checksums.txt")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString plain = table + QLatin1String(": ");
  const QString quoted = CheckSumLineName(table) + QLatin1String(": ");
  QString found;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (const QByteArray& raw : lines) {
    QString line = QString::fromUtf8(raw);
    // Drops a trailing carriage return, so a file written with CRLF line ends still matches and
    // the value carries no stray character.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.startsWith(quoted)) found = line.mid(quoted.size());
    else if (line.startsWith(plain)) found = line.mid(plain.size());
  }
  return found;
}

bool AppendCheckSumLine(const QString& folder, const QString& line) {
  const QString path = QDir(folder).filePath(QStringLiteral("checksums.txt"));
  QByteArray bytes;
  // When the file is missing or cannot be read, bytes stays empty and the new file holds just this
  // line.
  if (QFile existing(path); existing.open(QIODevice::ReadOnly)) bytes = existing.readAll();
  // Without this, the new line would be glued onto an old last line that lacks its newline.
  if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += '\n';
  bytes += line.toUtf8() + '\n';
  QSaveFile file(path);
  // QSaveFile replaces the old file only when the whole content is committed, so a failed write
  // leaves the previous checksums intact.
  return file.open(QIODevice::WriteOnly) && CommitWhole(file, bytes);
}
