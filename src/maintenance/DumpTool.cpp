// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/DumpTool.h"

#include "catalog/TDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString GetMysqlDump() { return FindClientTool({QStringLiteral("mysqldump"), QStringLiteral("mariadb-dump")}); }

QString FindClientTool(const QStringList& names) {
  // The program's own folder is tried for every name before PATH is searched. So a mariadb-dump
  // beside the program wins over a mysqldump on PATH. An empty folder path is skipped.
  const QString own = QCoreApplication::applicationDirPath();
  for (const QString& name : names) {
    const QFileInfo beside(QDir(own).filePath(name));
    if (!own.isEmpty() && beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  }
  for (const QString& name : names) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

QString DumpToolMissingText() {
  return QStringLiteral(
      "mysqldump was not found. Please install MySQL/MariaDB client tools or add mysqldump to PATH.");
}

// Escapes one character at a time, so a backslash added by an escape is never escaped again. For
// example, a"b becomes "a\"b".
QString OptionValue(const QString& value) {
  QString escaped;
  escaped.reserve(value.size() + 2);
  for (const QChar c : value) {
    if (c == u'\\') escaped += QLatin1String("\\\\");
    else if (c == u'"') escaped += QLatin1String("\\\"");
    else if (c == u'\n') escaped += QLatin1String("\\n");
    else if (c == u'\r') escaped += QLatin1String("\\r");
    else if (c == u'\t') escaped += QLatin1String("\\t");
    else escaped += c;
  }
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

std::unique_ptr<QTemporaryFile> WriteDumpOptions(const TDb& db) {
  return WriteDumpOptions(db, db.GetHostName(), db.GetHostPort());
}

std::unique_ptr<QTemporaryFile> WriteDumpOptions(const TDb& db, const QString& host, const QString& port) {
  // QTemporaryFile replaces the XXXXXX with unique characters and removes the file when the object
  // is destroyed.
  auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kestrel-dump-XXXXXX.cnf")));
  if (!file->open()) return nullptr;
  // Restricted to the owner before the password is written into the file.
  file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString text = QStringLiteral("[client]\nuser=") + OptionValue(db.user) + QStringLiteral("\npassword=") +
                       OptionValue(db.password) + QStringLiteral("\nhost=") + OptionValue(host) +
                       QStringLiteral("\nport=") + OptionValue(port) + QLatin1Char('\n');
  const QByteArray bytes = text.toUtf8();
  // On a short write or a failed flush the returned null lets the unique_ptr destroy the object,
  // which removes the partly written file.
  if (file->write(bytes) != bytes.size() || !file->flush()) return nullptr;
  // Closed so the dump tool can read it; the file stays on disk until the object is destroyed.
  file->close();
  return file;
}

QStringList DumpArguments(const QString& optionsFile, const QString& database, const QString& table) {
  // The options file must come first; "--" ends the options, so the database and table that follow
  // are only names.
  return {QStringLiteral("--defaults-extra-file=") + optionsFile,
          QStringLiteral("--lock-tables=false"),
          QStringLiteral("--lock-all-tables=false"),
          QStringLiteral("--"),
          database,
          table};
}
