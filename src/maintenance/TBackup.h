// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One backup file found on disk: a table's dump (zip or sql), a view's or routine's script
// below BackupDir/date/connection, or a whole database's zip (PostgreSQL: archive, .dump)
// directly in BackupDir/date.
#include <QString>

class TBackup {
public:
  QString dir;        // BackupDir
  QString dirDate;    // the date folder's name
  QString dirDbName;  // the connection's folder name; empty for a whole-database backup
  QString table;      // the object's name (the connection's name for a whole-database backup)

  // The folder that holds the file.
  QString Dir() const;
  // The object's file there: the .zip when it exists, else the .sql, else the .dump (a
  // PostgreSQL archive of a whole database), else empty. The zip wins so that a routine's script never stands in for a table's dump of
  // the same name.
  QString fileName() const;
  bool isCompressed() const;
  // The size of fileName(), formatted with "B" as the byte unit.
  QString fileSize() const;
  // The checksum the folder's checksums.txt records for `table` (lines "name: n" or
  // "`name`: n"); the last matching line wins; empty when there is none.
  QString checkSum() const;
};

// The checksum line's name part for a table, as the backup writes it (MySQL quoting).
QString CheckSumLineName(const QString& table);
// Appends one line to the folder's checksums.txt (created when missing), atomically.
bool AppendCheckSumLine(const QString& folder, const QString& line);
