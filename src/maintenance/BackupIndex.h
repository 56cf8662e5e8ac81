// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backups found on disk for each connection, by object name, built on first use and
// kept per connection id until a backup writes a new file or the tables are refreshed.
#include "maintenance/TBackup.h"

#include <QList>
#include <QString>

class TDb;
class TStringGrid;

// The backups of `table` in ascending date-folder order (the last is the newest); when the
// table has none, the connection's whole-database backups (key "[" + name + "]"); else
// empty. Files are found by their encoded names (SafeFileName). A folder that cannot be
// read gives an empty index.
QList<TBackup> GetBackups(TDb& db, const QString& BackupDir, const QString& table);
// Forgets the connection's index (the next GetBackups scans the folder again).
void DropBackups(const TDb& db);
// Forgets every connection's index.
void DropAllBackups();
// The backups grid: header "Date", "Size", "Checksum"; one blank data row, then one row
// per backup of GetBackups in list order (date folder, size, checksum).
void AssigneBackupsToGrid(TDb& db, const QString& BackupDir, const QString& table, TStringGrid& grid);
