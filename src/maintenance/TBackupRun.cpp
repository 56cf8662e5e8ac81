// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/TBackupRun.h"

#include "catalog/SshRoute.h"

#include "catalog/TDb.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/text/Numbers.h"
#include "maintenance/BackupIndex.h"
#include "maintenance/DumpTool.h"
#include "maintenance/MsSqlBackup.h"
#include "maintenance/PostgresBackup.h"
#include "maintenance/SqliteCopy.h"
#include "maintenance/ZipFiles.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
// Logged when today's file is already there; the object is then skipped and not counted as a
// failure.
const QLatin1String kExists("backup file already exists");
} // namespace

QString BackupObjectLine() { return QString(155, QLatin1Char('.')); }

TBackupRun::TBackupRun(const QString& backupDir, const QDate& date) : backupDir_(backupDir), date_(date) {}

// The fields are fixed-width, so sorting the folder names by text also sorts them by date.
QString TBackupRun::DateFolder() const { return date_.toString(QStringLiteral("yyyy MM dd")); }

// Path is backupDir_/DateFolder()/SafeFileName(db.name); the date folder itself holds the SQLite
// and whole-database files.
QString TBackupRun::ConnectionFolder(const TDb& db) const {
  return QDir(QDir(backupDir_).filePath(DateFolder())).filePath(SafeFileName(db.name));
}

const QString& TBackupRun::DumpTool() {
  // The optional tells "not looked up yet" apart from "looked up and not found" (empty). This way
  // a missing tool is searched for only once per run, not once per table.
  if (!dumpTool_) dumpTool_ = GetMysqlDump();
  return *dumpTool_;
}

bool TBackupRun::PrepareFolder(const QString& folder) {
  // mkpath also succeeds when the folder already exists, so a second object on the same day reuses
  // it.
  if (QDir().mkpath(folder)) return true;
  Log().AddError(QStringLiteral("The backup folder ") + folder + QStringLiteral(" cannot be created."));
  return false;
}

void TBackupRun::TableFailed(const QString& table, const QString& why) {
  // Each call adds one to the run's failure count, which FailedTables() reports.
  ++failedTables_;
  Log().AddError(QStringLiteral("Backup of table ") + table + QStringLiteral(" failed: ") + why);
}

bool TBackupRun::BackupDatabase(TDb& db) {
  bool finished = false;
  // The catch syncs the files already written before it rethrows, so files written before an
  // ESqlError (for example a missing table list) still reach the disk. Every way out of this
  // method syncs once.
  try {
    finished = BackupObjects(db);
  } catch (...) {
    SyncFiles(db);
    throw;
  }
  SyncFiles(db);
  return finished;
}

void TBackupRun::SyncFiles(const TDb& db) {
  // Copies, dumps and archives are renamed into place without waiting for the disk; the
  // connection's files reach it here, together.
  if (SyncFolderFiles(ConnectionFolder(db)) && SyncFolderFiles(QDir(backupDir_).filePath(DateFolder()))) return;
  // The && stops after a failing connection folder, so one connection adds at most one failure
  // here.
  ++failedTables_;
  Log().AddError(QStringLiteral("The backup files of ") + db.name + QStringLiteral(" cannot be written to the disk."));
}

bool TBackupRun::BackupObjects(TDb& db) {
  if (db.isMsSql() || db.isPostgres()) {
    // The whole database at once (by the server, or into one archive): one object.
    if (objectsCounted) objectsCounted(1);
    const QString folder = QDir(backupDir_).filePath(DateFolder());
    const auto stop = [this] { return Canceled(); };
    const bool done = db.isMsSql() ? RunDbBackupMsSql(db, folder, stop) : RunDbBackupPostgres(db, folder, stop);
    // A failure caused by stopping the run is not counted as a failed backup.
    if (!done && !Canceled()) ++failedTables_;
    if (Canceled()) return false;
    if (objectDone) objectDone();
    return true;
  }
  TTableList* tables = db.GetTables();
  // Thrown to the caller; BackupDatabase still syncs on the way out.
  if (tables == nullptr) throw ESqlError(QStringLiteral("The table list of ") + db.name + QStringLiteral(" cannot be read."));
  TFunctionList* routines = db.GetFunctions();
  // Views sit in the table list, so for example 5 tables (views included) and 2 routines give 7.
  // The SQLite copy made below is not counted.
  const int count = static_cast<int>(tables->size() + (routines != nullptr ? routines->size() : 0));
  if (objectsCounted) objectsCounted(count);
  // The whole SQLite file is copied before the loop; RunDbBackupTable then writes nothing for
  // SQLite tables, while views still get their scripts.
  if (db.isSqLite()) RunDbBackupSqlite(db);
  for (const auto& table : *tables) {
    Log().Add(BackupObjectLine());
    if (table->isView()) {
      Log().Add(QStringLiteral("backup view ") + db.name + QStringLiteral(" / ") + table->Name);
      RunDbBackupView(db, *table);
    } else {
      Log().Add(QStringLiteral("backup table ") + db.name + QStringLiteral(" / ") + table->Name);
      RunDbBackupTable(db, table->Name);
    }
    if (Canceled()) return false;
    // Progress advances only for objects that were not interrupted by a stop.
    if (objectDone) objectDone();
  }
  if (routines == nullptr) return true;
  for (const auto& routine : *routines) {
    Log().Add(BackupObjectLine());
    Log().Add(QStringLiteral("backup ") + db.name + QStringLiteral(" / ") + routine->Name);
    RunDbBackupFnc(db, *routine);
    if (objectDone) objectDone();
  }
  return true;
}

bool TBackupRun::DumpTable(TDb& db, const QString& table, const QString& sqlFile) {
  // Through the record's SSH tunnel when it has one, held open until the dump is done.
  TDbRoute route;
  try {
    // RouteOf may throw; catching it here fails only this table instead of the whole connection.
    route = RouteOf(db);
  } catch (const ESqlError& error) {
    TableFailed(table, error.Message());
    return false;
  }
  const auto options = WriteDumpOptions(db, route.host, route.port);
  if (!options) {
    TableFailed(table, QStringLiteral("the dump tool's options file cannot be written"));
    return false;
  }
  // The dump is written under a .part name. A broken dump therefore never sits under the .sql
  // name, which the existence check in RunDbBackupTable and TBackup::fileName() would take for a
  // backup.
  const QString part = sqlFile + QStringLiteral(".part");
  const TProcessResult result = Platform().process().runToFile(
      DumpTool(), DumpArguments(options->fileName(), db.database, table), part, [this] { return Canceled(); }, {});
  if (result.canceled) {
    // A stopped dump is removed and is not counted as a failure.
    QFile::remove(part);
    return false;
  }
  const qint64 size = VelkostSuboru(part);
  // An exit code of zero with an empty file still fails. The reason is chosen in this order: not
  // started gives "did not start"; a non-zero code gives, for example, "exit status 2"; otherwise
  // "the dump is empty". Any stderr text and error text follow after ": ".
  if (!result.started || result.exitCode != 0 || size <= 0) {
    QString why = result.started ? QStringLiteral("exit status ") + QString::number(result.exitCode)
                                 : QStringLiteral("the dump tool did not start");
    if (result.started && result.exitCode == 0) why = QStringLiteral("the dump is empty");
    const QString detail = QString::fromUtf8(result.standardError).trimmed() +
                           (result.errorText.isEmpty() ? QString() : QLatin1Char(' ') + result.errorText);
    QFile::remove(part);
    TableFailed(table, why + (detail.trimmed().isEmpty() ? QString() : QStringLiteral(": ") + detail.trimmed()));
    return false;
  }
  // QFile::rename does not overwrite an existing file, so any old .sql is removed first.
  QFile::remove(sqlFile);
  if (!QFile::rename(part, sqlFile)) {
    QFile::remove(part);
    TableFailed(table, QStringLiteral("the dump cannot be renamed to ") + sqlFile);
    return false;
  }
  return true;
}

void TBackupRun::RunDbBackupTable(TDb& db, const QString& table) {
  // SQLite, MS SQL and PostgreSQL tables are covered by the whole-database files.
  if (!db.isMySql()) return;  // only MySQL tables are dumped
  if (DumpTool().isEmpty()) {
    ++failedTables_;
    Log().AddError(DumpToolMissingText());
    return;
  }
  const QString folder = ConnectionFolder(db);
  if (!PrepareFolder(folder)) {
    ++failedTables_;
    return;
  }
  const QString base = QDir(folder).filePath(SafeFileName(table));
  const QString sqlFile = base + QStringLiteral(".sql");
  const QString zipFile = base + QStringLiteral(".zip");
  // Either file with at least one byte means the table is already backed up on this date.
  if (VelkostSuboru(sqlFile) >= 1 || VelkostSuboru(zipFile) >= 1) {
    Log().Add(kExists);
    return;
  }
  QString checkSum;
  try {
    checkSum = db.GetCheckSumForTable(table);
  } catch (const ESqlError& e) {
    // A checksum the server refuses fails just this table, before any file is written.
    TableFailed(table, e.Message());
    return;
  }
  const QList<TBackup> earlier = GetBackups(db, backupDir_, table);
  // The table is copied instead of dumped only when an earlier backup exists, the checksum passes
  // Vll(...) > 0, it equals the last backup's recorded checksum, and that backup's file is still
  // present.
  const bool unchanged = !earlier.isEmpty() && Vll(checkSum) > 0 && checkSum == earlier.last().checkSum() &&
                         !earlier.last().fileName().isEmpty();
  if (unchanged) {
    const TBackup& newest = earlier.last();
    Log().Add(QStringLiteral("table without change - copy from old file ") + newest.fileName());
    // The copy keeps the old file's kind. A zip is copied as .zip and skips the compression below;
    // an .sql copy is compressed below like a fresh dump.
    const QString target = newest.isCompressed() ? zipFile : sqlFile;
    // TCopySync::Later leaves flushing to the disk for SyncFiles at the end of the connection.
    if (!FileCopy(newest.fileName(), target, false, [this] { return Canceled(); }, TCopySync::Later)) {
      if (!Canceled()) TableFailed(table, QStringLiteral("the copy of ") + newest.fileName() + QStringLiteral(" failed"));
      return;
    }
  } else {
    Log().Add(QStringLiteral("backuping"));
    if (!DumpTable(db, table, sqlFile)) return;
  }
  DropBackups(db);
  // Every failure path above returns before this point, so a checksum line is written only for a
  // table whose dump or copy succeeded. checkSum() reads this quoted form back.
  if (!AppendCheckSumLine(folder, db.fTable(table) + QStringLiteral(": ") + checkSum))
    Log().AddError(QStringLiteral("The checksum of table ") + table + QStringLiteral(" cannot be written."));
  // A stopped compression keeps the whole dump as the table's backup.
  if (QFile::exists(sqlFile) && !QFile::exists(zipFile) && !FileToZip(sqlFile, zipFile, [this] { return Canceled(); }) &&
      !Canceled())
    Log().AddError(QStringLiteral("The dump of table ") + table + QStringLiteral(" cannot be compressed; ") + sqlFile +
                   QStringLiteral(" is kept."));
  // When both files are present, only the zip is kept.
  if (QFile::exists(sqlFile) && QFile::exists(zipFile)) QFile::remove(sqlFile);
}

void TBackupRun::WriteScript(TDb& db, const QString& object, const std::function<QString()>& script) {
  if (db.isMsSql()) return;  // the whole-database backup holds them
  const QString folder = ConnectionFolder(db);
  if (!PrepareFolder(folder)) return;
  const QString path = QDir(folder).filePath(SafeFileName(object) + QStringLiteral(".sql"));
  // Any non-empty file already written on this date is kept as it is.
  if (VelkostSuboru(path) > 0) {
    Log().Add(kExists);
    return;
  }
  Log().Add(QStringLiteral("backuping"));
  QString text;
  try {
    text = script();
  } catch (const ESqlError& e) {
    // One object the server will not describe (a missing right, say) leaves the rest to run.
    TableFailed(object, e.Message());
    return;
  }
  QSaveFile file(path);
  // An empty script counts as a failure. QSaveFile leaves no file at the path unless the whole
  // text is committed.
  if (text.isEmpty() || !file.open(QIODevice::WriteOnly) || !CommitWhole(file, (text + QLatin1Char('\n')).toUtf8())) {
    ++failedTables_;
    Log().AddError(QStringLiteral("The script of ") + object + QStringLiteral(" cannot be written to ") + path);
    return;
  }
  DropBackups(db);
}

void TBackupRun::RunDbBackupView(TDb& db, TTable& view) {
  WriteScript(db, view.Name, [&] { return db.GetScriptCreateTable(view, false); });
}

void TBackupRun::RunDbBackupFnc(TDb& db, TFunction& routine) {
  WriteScript(db, routine.Name, [&] { return routine.getDefinition(db); });
}

void TBackupRun::RunDbBackupSqlite(TDb& db) {
  // The copy lies directly in the date folder, beside the whole-database files, not in the
  // connection's folder.
  const QString folder = QDir(backupDir_).filePath(DateFolder());
  if (!PrepareFolder(folder)) {
    ++failedTables_;
    return;
  }
  const QString base = QDir(folder).filePath(SafeFileName(db.name));
  const QString zipFile = base + QStringLiteral(".zip");
  if (VelkostSuboru(zipFile) > 0) {
    Log().Add(kExists);
    return;
  }
  // The copy is named base.bak and FileToZip names the entry after it. For a safe name shop this
  // gives shop.zip holding shop.bak, the entry UnzipFile looks for.
  const QString copy = base + QStringLiteral(".bak");
  QString error;
  if (!CopySqliteDatabase(copy, &error)) {
    // CopySqliteDatabase may leave a partial target, which is removed here.
    QFile::remove(copy);
    ++failedTables_;
    Log().AddError(QStringLiteral("The copy of database ") + db.name + QStringLiteral(" failed: ") + error);
    return;
  }
  if (!FileToZip(copy, zipFile, [this] { return Canceled(); })) {
    // FileToZip keeps its source on failure; the .bak is only an intermediate, so it is removed
    // either way. A stop is not counted.
    QFile::remove(copy);
    if (Canceled()) return;
    ++failedTables_;
    Log().AddError(QStringLiteral("The copy of database ") + db.name + QStringLiteral(" cannot be compressed."));
    return;
  }
  DropBackups(db);
}
