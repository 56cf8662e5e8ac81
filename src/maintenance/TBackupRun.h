// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One backup run over connections: per connection a dated folder below the backup folder
// with a zip per MySQL table (copied from the newest backup when its checksum is unchanged),
// a script per view and routine, for SQLite a copy of the whole database, and for MS SQL and
// PostgreSQL the whole database as one file. A table whose
// dump, copy or compression fails is logged as failed and leaves no file, checksum line
// or archive that could pass for a backup.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class TDb;
class TTable;
class TFunction;

class TBackupRun {
public:
  TBackupRun(const QString& backupDir, const QDate& date);

  // Asked while waiting for a dump or a copy and between objects; true ends the run.
  std::function<bool()> stopRequested;
  // Progress: the number of objects of the connection, then one call per object done.
  std::function<void(int count)> objectsCounted;
  std::function<void()> objectDone;

  bool Canceled() const { return stopRequested && stopRequested(); }
  // The date folder's name, "yyyy MM dd".
  QString DateFolder() const;
  // BackupDir/date/connection, the folder of a connection's object files.
  QString ConnectionFolder(const TDb& db) const;

  // Every object of a connected database (steps after "connected"), whose files then
  // reach the disk together. Statement failures reach the caller as ESqlError. False when
  // the run was stopped.
  bool BackupDatabase(TDb& db);

  void RunDbBackupTable(TDb& db, const QString& table);
  void RunDbBackupView(TDb& db, TTable& view);
  void RunDbBackupFnc(TDb& db, TFunction& routine);
  // SQLite: the whole database file, copied by the engine's online backup, as
  // BackupDir/date/name.zip.
  void RunDbBackupSqlite(TDb& db);

  // The number of objects (tables, views, routines, whole databases, connections) whose
  // backup failed in this run.
  int FailedTables() const { return failedTables_; }
  void CountFailure() { ++failedTables_; }

private:
  // The dump tool, looked up once a run (empty: not found).
  const QString& DumpTool();
  bool BackupObjects(TDb& db);
  // Writes the connection's files of this run to the disk; a failure is logged and counted.
  void SyncFiles(const TDb& db);
  bool PrepareFolder(const QString& folder);
  void TableFailed(const QString& table, const QString& why);
  bool DumpTable(TDb& db, const QString& table, const QString& sqlFile);
  // Writes a view's or routine's script unless today's file is there.
  void WriteScript(TDb& db, const QString& object, const std::function<QString()>& script);

  QString backupDir_;
  QDate date_;
  std::optional<QString> dumpTool_;
  int failedTables_ = 0;
};

// The line written before each object: 155 dots.
QString BackupObjectLine();
