// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PostgreSQL: the whole database archived by pg_dump (custom format) as
// BackupDir/date/name.dump with its checksum line, and its restore by pg_restore. The
// programs reach the server as the record does (through its SSH tunnel when it has one) and
// read the password from a private password file, never from their arguments.
#include <QString>
#include <functional>

class TDb;

// The archive of one connection's database below `dateFolder` (BackupDir/date), written to
// name.dump.part and renamed when pg_dump has finished well; then the line
// "`name`: " + its SHA-256 in the folder's checksums.txt. A missing pg_dump, a failure or a
// stop leaves no archive; failures are logged and give false, as does a stop.
bool RunDbBackupPostgres(TDb& db, const QString& dateFolder, const std::function<bool()>& cancelled = {});

// The question asked before a restore.
QString PostgresRestoreQuestion(const QString& archive, const TDb& db);
// Restores the archive into the record's database after the question: every object of the
// archive is dropped where it exists and made again, in one transaction. Returns whether the
// database was restored; a failure is logged with pg_restore's message.
bool RestorePostgres(TDb& db, const QString& archive);
