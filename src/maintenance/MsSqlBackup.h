// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MS SQL: the whole database backed up by the server into its own backup folder and moved
// into BackupDir/date as name.zip; and the restore from such a zip or from .bak files.
// Statements run on the record's catalog runner.
#include <QString>
#include <QStringList>
#include <functional>

class TDb;

// The server's backup folder (xp_instance_regread, column "data").
QString MsSqlBackupFolder(TDb& db);
// The server-side temporary file: the backup folder + "kestrel.bak", joined with the
// folder's own separator.
QString MsSqlTemporaryFile(const QString& backupFolder);

// BACKUP DATABASE [database] TO DISK = N'file'
QString MsSqlBackupStatement(const TDb& db, const QString& file);
// RESTORE DATABASE [database] FROM DISK = N'file' (then ", DISK = N'file1'" … for each
// further file) WITH REPLACE, MOVE … TO …, MOVE … TO …
QString MsSqlRestoreStatement(const TDb& db, const QString& file, int furtherFiles, const QString& dataName,
                              const QString& dataFile, const QString& logName, const QString& logFile);
// The question asked before a restore.
QString MsSqlRestoreQuestion(const QString& chosenFile, const QString& dataName, const QString& logName,
                             const QString& database, const QString& dataFile, const QString& logFile);

// The whole-database backup of one connection below `dateFolder` (BackupDir/date). A
// failed BACKUP or move leaves no .bak and no zip, is logged and gives false. `cancelled`
// stops the compression (false, no zip; the .bak stays).
bool RunDbBackupMsSql(TDb& db, const QString& dateFolder, const std::function<bool()>& cancelled = {});

// Restores the database from the chosen files (one zip, or one or more .bak files):
// prepares the server-side file, asks, switches to master, SINGLE_USER, RESTORE, and back
// to MULTI_USER when the restore failed. Returns whether the database was restored.
bool RestoreMsSql(TDb& db, const QStringList& files);
