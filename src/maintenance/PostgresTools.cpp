// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/PostgresTools.h"

#include "maintenance/DumpTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A connection-string value in single quotes, "\" and "'" escaped.
QString ConnValue(const QString& value) {
  // Example: O'Brien becomes 'O\'Brien'. The backslash is escaped first, so the backslashes added
  // for quotes are not doubled. An empty value gives ''.
  QString escaped = value;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
  return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
} // namespace

QString FindPostgresTool(const QString& name) { return FindClientTool({name}); }

QString PostgresToolMissingText(const QString& name) {
  return name + QStringLiteral(" was not found. Please install the PostgreSQL client tools (postgresql-client) or add ") + name +
         QStringLiteral(" to PATH.");
}

QString PgPassLine(const QString& password) {
  QString escaped = password;
  // The backslash is escaped before ":", for the same reason as ConnValue. Example: a:b\c gives
  // *:*:*:*:a\:b\\c.
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
  return QStringLiteral("*:*:*:*:") + escaped;
}

// QTemporaryDir replaces the trailing XXXXXX with random characters, so each run gets its own
// folder.
TPgPassFile::TPgPassFile(const QString& password) : dir_(QDir(QDir::tempPath()).filePath(QStringLiteral("kestrel-pg-XXXXXX"))) {
  // A line break cannot be written in the file: such a password is not offered at all.
  if (!dir_.isValid() || password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r'))) return;
  // Owner-only rights on the folder keep others from listing or opening what it holds.
  if (!QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) return;
  QFile file(Path());
  // Created with no rights for anyone else before the password is in it.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return;
  const QByteArray bytes = (PgPassLine(password) + QLatin1Char('\n')).toUtf8();
  // `ok_` is true only when every byte was written and flushed.
  ok_ = file.write(bytes) == bytes.size() && file.flush();
}

QString TPgPassFile::Path() const { return QDir(dir_.path()).filePath(QStringLiteral("pgpass")); }

QString TPgPassFile::Environment() const { return QStringLiteral("PGPASSFILE=") + Path(); }

QString PostgresConnInfo(const QString& host, const QString& port, const QString& user, const QString& database,
                         const QString& sslMode) {
  QString info = QStringLiteral("host=") + ConnValue(host) + QStringLiteral(" port=") + ConnValue(port) + QStringLiteral(" user=") +
                 ConnValue(user) + QStringLiteral(" dbname=") + ConnValue(database);
  // Without a mode the option is left out, and libpq uses its default.
  if (!sslMode.isEmpty()) info += QStringLiteral(" sslmode=") + ConnValue(sslMode);
  return info;
}

QStringList PgDumpArguments(const QString& connInfo) {
  // The archive goes to standard output, which the caller writes to a file. With --no-password a
  // missing or wrong password makes the program fail rather than wait for input.
  return {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--dbname=") + connInfo};
}

QStringList PgRestoreArguments(const QString& connInfo, const QString& archive) {
  // The archive is passed as an absolute path, independent of the program's working folder.
  return {QStringLiteral("--clean"),       QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
          QStringLiteral("--no-password"), QStringLiteral("--dbname=") + connInfo, QFileInfo(archive).absoluteFilePath()};
}
