// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/MsSqlBackup.h"

#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/ZipFiles.h"

#include <QDir>
#include <QFile>

namespace {
// The line break used between the lines of the restore statement and of the restore question.
const QLatin1String kCrLf("\r\n");

// Runs a statement through the runner's logged execute path; false (the error already
// logged and shown, and kept in FLastError) when it failed.
bool ExecuteLogged(ISqlRunner& runner, const QString& statement) {
  // Exceptions from Execute are caught here, so callers only see false.
  runner.SetText(statement);
  try {
    runner.Execute();
  } catch (const std::exception&) {
    return false;
  }
  // An Execute that returns normally still fails when it left an error text.
  return runner.FLastError.isEmpty();
}

// Moves a file, also across file systems; no partial target is left behind. The backup
// run writes the date folder to the disk at the end of the connection.
bool MoveFile(const QString& from, const QString& to) {
  // QFile::rename does not overwrite an existing file, so the target is removed first.
  QFile::remove(to);
  // Renaming fails across file systems; the file is then copied and the source removed.
  if (QFile::rename(from, to)) return true;
  if (!FileCopy(from, to, false, {}, TCopySync::Later)) return false;
  QFile::remove(from);
  return true;
}
} // namespace

QString MsSqlBackupFolder(TDb& db) {
  ISqlRunner& runner = db.CatalogRunner();
  runner.SetText(QStringLiteral("EXEC master.dbo.xp_instance_regread N'HKEY_LOCAL_MACHINE', "
                                "N'Software\\Microsoft\\MSSQLServer\\MSSQLServer',N'BackupDirectory'"));
  runner.Open();
  // A result with no row gives an empty folder; the value is read from the column "data".
  return runner.Eof() ? QString() : runner.FieldByName(QStringLiteral("data")).AsString();
}

QString MsSqlTemporaryFile(const QString& backupFolder) {
  const QChar separator = backupFolder.contains(QLatin1Char('\\')) && !backupFolder.contains(QLatin1Char('/'))
                              ? QLatin1Char('\\')
                              : QLatin1Char('/');
  QString folder = backupFolder;
  // A trailing separator is dropped, so exactly one separator comes before the fixed file name.
  if (folder.endsWith(separator)) folder.chop(1);
  return folder + separator + QStringLiteral("kestrel.bak");
}

QString MsSqlBackupStatement(const TDb& db, const QString& file) {
  // The database name goes through fTable and the file path through fValue, each quoted for the
  // server.
  return QStringLiteral("BACKUP DATABASE ") + db.fTable(db.database) + QStringLiteral(" TO DISK = ") + db.fValue(file);
}

QString MsSqlRestoreStatement(const TDb& db, const QString& file, int furtherFiles, const QString& dataName,
                              const QString& dataFile, const QString& logName, const QString& logFile) {
  QString statement = QStringLiteral("RESTORE DATABASE ") + db.fTable(db.database) + QStringLiteral(" FROM DISK = ") +
                      db.fValue(file);
  // Further parts are the file name with 1, 2, … appended, the names RestoreMsSql gives its
  // copies. For example, 2 further files read file, file1 and file2.
  for (int i = 1; i <= furtherFiles; ++i)
    statement += kCrLf + QStringLiteral(", DISK = ") + db.fValue(file + QString::number(i));
  // REPLACE overwrites the existing database; each MOVE puts a logical file of the backup at the
  // given physical path.
  statement += QStringLiteral(" WITH REPLACE,") + QStringLiteral(" MOVE ") + db.fValue(dataName) +
               QStringLiteral(" TO ") + db.fValue(dataFile) + QLatin1Char(',') + QStringLiteral(" MOVE ") +
               db.fValue(logName) + QStringLiteral(" TO ") + db.fValue(logFile);
  return statement;
}

QString MsSqlRestoreQuestion(const QString& chosenFile, const QString& dataName, const QString& logName,
                             const QString& database, const QString& dataFile, const QString& logFile) {
  return QStringLiteral("Import file ") + chosenFile + kCrLf + QStringLiteral("mdf: ") + dataName + kCrLf +
         QStringLiteral("ldf: ") + logName + kCrLf + kCrLf + QStringLiteral("to database ") + database + kCrLf +
         QStringLiteral("mdf: ") + dataFile + kCrLf + QStringLiteral("ldf: ") + logFile + kCrLf + kCrLf +
         QStringLiteral("Are you sure?");
}

bool RunDbBackupMsSql(TDb& db, const QString& dateFolder, const std::function<bool()>& cancelled) {
  if (!QDir().mkpath(dateFolder)) {
    Log().AddError(QStringLiteral("The backup folder ") + dateFolder + QStringLiteral(" cannot be created."));
    return false;
  }
  const QString base = QDir(dateFolder).filePath(SafeFileName(db.name));
  const QString bak = base + QStringLiteral(".bak");
  const QString zip = base + QStringLiteral(".zip");
  // A non-empty zip already in the date folder counts as this connection's backup; nothing is
  // written again.
  if (VelkostSuboru(zip) > 0) {
    Log().Add(QStringLiteral("backup file already exists"));
    return true;
  }
  // Leftovers of an earlier run (a .bak or an empty zip) are removed before writing.
  QFile::remove(bak);
  QFile::remove(zip);
  const QString temporary = MsSqlTemporaryFile(MsSqlBackupFolder(db));
  QFile::remove(temporary);
  // Checked after the removal, because the removal's own result is not looked at.
  if (QFile::exists(temporary)) {
    // The server would add this backup to the old file's, and a restore would read the old one.
    Log().AddError(QStringLiteral("The old backup ") + temporary + QStringLiteral(" cannot be removed."));
    return false;
  }
  // The server writes the backup to a path in its own backup folder; the move below works only
  // when that path is reachable from here.
  if (!ExecuteLogged(db.CatalogRunner(), MsSqlBackupStatement(db, temporary))) return false;
  if (!MoveFile(temporary, bak)) {
    // Removes whatever part of the .bak a failed copy left.
    QFile::remove(bak);
    Log().AddError(QStringLiteral("The backup ") + temporary + QStringLiteral(" cannot be moved to ") + bak +
                   QStringLiteral("; the server must write it on this computer."));
    return false;
  }
  if (!FileToZip(bak, zip, cancelled)) {
    // A cancel returns false without an error line; the .bak stays.
    if (cancelled && cancelled()) return false;
    Log().AddError(QStringLiteral("The backup ") + bak + QStringLiteral(" cannot be compressed; it is kept."));
    return false;
  }
  // Forgets the cached index, so the next GetBackups scans again and finds the new zip.
  DropBackups(db);
  return true;
}

bool RestoreMsSql(TDb& db, const QStringList& files) {
  // Nothing to restore without a chosen file.
  if (files.isEmpty()) return false;
  const QString temporary = MsSqlTemporaryFile(MsSqlBackupFolder(db));
  Log().Add(QStringLiteral("I'm preparing file"));
  QFile::remove(temporary);
  // The old file could not be removed, which is reported as missing rights.
  if (QFile::exists(temporary)) {
    DlgSprava(QStringLiteral("You do not have permission. Right click to Kestrel and run it as administrator."));
    return false;
  }
  const QString& chosen = files.first();
  bool prepared = true;
  // A non-zip selection is copied part by part in selection order: the first file to the temporary
  // name, the next ones to that name with 1, 2, … appended. A zip is unpacked from the first file
  // only.
  if (Pripona(chosen).toUpper() != QLatin1String("ZIP")) {
    for (int i = 0; i < files.size() && prepared; ++i) {
      const QString target = i == 0 ? temporary : temporary + QString::number(i);
      QFile::remove(target);
      // The loop stops at the first copy that fails.
      prepared = FileCopy(files.at(i), target, true);
    }
  } else {
    prepared = UnzipFile(chosen, temporary);
  }
  if (!prepared) {
    Log().AddError(QStringLiteral("The file ") + chosen + QStringLiteral(" cannot be prepared as ") + temporary);
    return false;
  }

  ISqlRunner& runner = db.CatalogRunner();
  runner.SetText(QStringLiteral("RESTORE FILELISTONLY FROM DISK = ") + db.fValue(temporary));
  runner.Open();
  QStringList logicalNames;
  // Only the first two rows are read: the first is taken as the data file, the second as the log
  // file. Missing rows give empty names through value().
  for (runner.First(); !runner.Eof() && logicalNames.size() < 2; runner.Next())
    logicalNames << runner.FieldByName(QStringLiteral("LogicalName")).AsString();
  const QString dataName = logicalNames.value(0);
  const QString logName = logicalNames.value(1);
  const QString dataFile = db.getMdfFile();
  const QString logFile = db.getLdfFile();
  // Declining the question returns false before anything on the server changes.
  if (!DlgOtazka(MsSqlRestoreQuestion(chosen, dataName, logName, db.database, dataFile, logFile))) return false;

  const QString statement = MsSqlRestoreStatement(db, temporary, static_cast<int>(files.size()) - 1, dataName,
                                                  dataFile, logName, logFile);
  Log().Add(QStringLiteral("Connect to MASTER"));
  // Reconnects when the connection has no catalog runner.
  if (db.catalogRunner == nullptr) {
    ForgetConnectedParams();
    db.dbConnect(true);
  }
  ISqlRunner& master = db.CatalogRunner();
  // Switching to master first means this session does not itself use the database that is about to
  // be restored.
  if (!ExecuteLogged(master, QStringLiteral("USE master"))) return false;
  // SINGLE_USER WITH ROLLBACK IMMEDIATE ends other sessions and rolls back their open
  // transactions, so the restore can take the database alone.
  if (!ExecuteLogged(master, QStringLiteral("ALTER DATABASE ") + db.fTable(db.database) +
                                 QStringLiteral(" SET SINGLE_USER WITH ROLLBACK IMMEDIATE")))
    return false;
  if (!ExecuteLogged(master, statement)) {
    // The database must not stay locked to one user after a failed restore.
    ExecuteLogged(master, QStringLiteral("ALTER DATABASE ") + db.fTable(db.database) + QStringLiteral(" SET MULTI_USER"));
    return false;
  }
  DlgSprava(QStringLiteral("Database ") + db.name + QStringLiteral(" restored."));
  return true;
}
