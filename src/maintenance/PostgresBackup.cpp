// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/PostgresBackup.h"

#include "catalog/SshRoute.h"
#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/PostgresTools.h"
#include "maintenance/TBackup.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Joins the lines of the restore question; the doubled pairs leave an empty line between its
// parts.
const QLatin1String kCrLf("\r\n");

// The program's way to the record's database: its connection string and the tunnel held
// open while the route lives. Empty connection string (the error logged) when the tunnel
// cannot be opened.
struct TPgTarget {
  // Backup and restore each keep their target until the program has finished, because the
  // connection string names the route's host and port, not the record's own.
  TDbRoute route;
  QString connInfo;
};

// The `failure` prefix opens the logged line. On an error `connInfo` stays empty, and callers test
// only that to give up.
TPgTarget TargetOf(const TDb& db, const QString& failure) {
  TPgTarget target;
  try {
    target.route = RouteOf(db);
  } catch (const ESqlError& error) {
    Log().AddError(failure + error.Message());
    return target;
  }
  // Built from the route's host and port, so the program connects through the tunnel when the
  // record has one; the user, database and SSL mode come from the record.
  target.connInfo = PostgresConnInfo(target.route.host, target.route.port, db.user, db.database, db.sslMode);
  return target;
}

// Why a program run failed: its exit status and what it wrote to standard error.
QString FailureText(const TProcessResult& result, const QString& program) {
  // Example: a run that started and ended with exit code 1 and wrote "x" to standard error gives
  // "exit status 1: x".
  QString why = result.started ? QStringLiteral("exit status ") + QString::number(result.exitCode)
                               : program + QStringLiteral(" did not start");
  // The outer trim drops the joining space when either part is empty; when both are empty only
  // `why` is returned.
  const QString detail = (QString::fromUtf8(result.standardError).trimmed() + QLatin1Char(' ') + result.errorText).trimmed();
  return detail.isEmpty() ? why : why + QStringLiteral(": ") + detail;
}

// Empty when the file cannot be opened or read, which the caller reports as a checksum that cannot
// be written.
QString FileSha256(const QString& path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
  return QString::fromLatin1(hash.result().toHex());
}
} // namespace

bool RunDbBackupPostgres(TDb& db, const QString& dateFolder, const std::function<bool()>& cancelled) {
  const QString tool = FindPostgresTool(QStringLiteral("pg_dump"));
  if (tool.isEmpty()) {
    Log().AddError(PostgresToolMissingText(QStringLiteral("pg_dump")));
    return false;
  }
  if (!QDir().mkpath(dateFolder)) {
    Log().AddError(QStringLiteral("The backup folder ") + dateFolder + QStringLiteral(" cannot be created."));
    return false;
  }
  const QString archive = QDir(dateFolder).filePath(SafeFileName(db.name) + QStringLiteral(".dump"));
  // A non-empty archive of the same name already in this date folder is kept as it is: pg_dump
  // does not run, no checksum line is added, and the result counts as a success.
  if (VelkostSuboru(archive) > 0) {
    Log().Add(QStringLiteral("backup file already exists"));
    return true;
  }
  const QString failure = QStringLiteral("Backup of database ") + db.name + QStringLiteral(" failed: ");
  const TPgTarget target = TargetOf(db, failure);
  // TargetOf has already logged why.
  if (target.connInfo.isEmpty()) return false;
  // Must live until the program has finished, since the program reads the password through the
  // entry returned by Environment().
  const TPgPassFile pass(db.password);
  if (!pass.Ok()) {
    Log().AddError(failure + QStringLiteral("the password file for pg_dump cannot be written"));
    return false;
  }
  Log().Add(QStringLiteral("backuping"));
  // The dump goes to a ".part" file first, so an unfinished run never leaves a file under the
  // archive's name.
  const QString part = archive + QStringLiteral(".part");
  const TProcessResult result =
      Platform().process().runToFile(tool, PgDumpArguments(target.connInfo), part, cancelled, {pass.Environment()});
  // A stop while pg_dump ran leaves no archive, also when it finished in the same moment.
  if (result.canceled || (cancelled && cancelled())) {
    QFile::remove(part);
    return false;
  }
  // An exit code of 0 with an empty file is still a failure, logged as "the archive is empty".
  if (!result.started || result.exitCode != 0 || VelkostSuboru(part) <= 0) {
    QFile::remove(part);
    const QString why = result.started && result.exitCode == 0 ? QStringLiteral("the archive is empty") : FailureText(result, tool);
    Log().AddError(failure + why);
    return false;
  }
  // QFile::rename does not overwrite an existing file, so any old archive is removed first.
  QFile::remove(archive);
  if (!QFile::rename(part, archive)) {
    QFile::remove(part);
    Log().AddError(failure + QStringLiteral("the archive cannot be renamed to ") + archive);
    return false;
  }
  // DropBackups runs only once the new archive is in place under its final name.
  DropBackups(db);
  const QString checkSum = FileSha256(archive);
  // A checksum that cannot be computed or appended is logged, but the backup still returns true.
  if (checkSum.isEmpty() || !AppendCheckSumLine(dateFolder, CheckSumLineName(db.name) + QStringLiteral(": ") + checkSum))
    Log().AddError(QStringLiteral("The checksum of the archive ") + archive + QStringLiteral(" cannot be written."));
  return true;
}

QString PostgresRestoreQuestion(const QString& archive, const TDb& db) {
  return QStringLiteral("Import file ") + archive + kCrLf + kCrLf + QStringLiteral("to database ") + db.database +
         QStringLiteral(" on ") + db.hostIp + kCrLf + QStringLiteral("(its objects that are in the file are replaced)") + kCrLf +
         kCrLf + QStringLiteral("Are you sure?");
}

bool RestorePostgres(TDb& db, const QString& archive) {
  const QString tool = FindPostgresTool(QStringLiteral("pg_restore"));
  if (tool.isEmpty()) {
    Log().AddError(PostgresToolMissingText(QStringLiteral("pg_restore")));
    return false;
  }
  // Asked before the tunnel and the password file are set up, so declining opens nothing.
  if (!DlgOtazka(PostgresRestoreQuestion(archive, db))) return false;
  const QString failure = QStringLiteral("Restore of database ") + db.name + QStringLiteral(" failed: ");
  const TPgTarget target = TargetOf(db, failure);
  if (target.connInfo.isEmpty()) return false;
  const TPgPassFile pass(db.password);
  if (!pass.Ok()) {
    Log().AddError(failure + QStringLiteral("the password file for pg_restore cannot be written"));
    return false;
  }
  Log().Add(QStringLiteral("restore ") + archive);
  // pg_restore writes into the database, not to its standard output: that stays in the
  // private folder and goes with it.
  const QString output = QFileInfo(pass.Path()).dir().filePath(QStringLiteral("output"));
  // No cancel function is passed, so a restore cannot be stopped once pg_restore has started.
  const TProcessResult result =
      Platform().process().runToFile(tool, PgRestoreArguments(target.connInfo, archive), output, {}, {pass.Environment()});
  if (!result.started || result.exitCode != 0) {
    Log().AddError(failure + FailureText(result, tool));
    return false;
  }
  DlgSprava(QStringLiteral("Database ") + db.name + QStringLiteral(" restored."));
  return true;
}
