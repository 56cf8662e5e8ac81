// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/BackupIndex.h"

#include "catalog/TDb.h"
#include "foundation/files/Files.h"
#include "foundation/grid/TStringGrid.h"

#include <QDir>
#include <QHash>
#include <QUrl>

#include <algorithm>

namespace {
// Maps an object name to its backups, one entry per date folder. Backups of the whole database are
// filed under the bracketed database name.
struct TBackupIndex {
  QString backupDir;  // the folder the index was built from
  QHash<QString, QList<TBackup>> byName;
};

// Cache keyed by db.id. An entry stays until DropBackups or DropAllBackups, or until it is asked
// for with another backup folder.
QHash<QString, TBackupIndex>& Indexes() {
  static QHash<QString, TBackupIndex> indexes;
  return indexes;
}

// Example: database "sales" is filed under "[sales]".
QString WholeDbKey(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// The object name a backup file stands for: the file name without its extension, its
// encoding undone (SafeFileName encodes "%" as well, so decoding is exact).
QString ObjectName(const QString& fileName) { return QUrl::fromPercentEncoding(BezPripony(fileName).toUtf8()); }

// Expects each date folder to hold "<db>.zip" or "<db>.dump" for the whole database, and/or a
// "<db>" folder with one file per object. Date folders are read in name order, so each list
// follows that order.
TBackupIndex Scan(const TDb& db, const QString& backupDir) {
  TBackupIndex index;
  index.backupDir = backupDir;
  const QDir root(backupDir);
  if (!root.exists()) return index;
  const QString dbFolder = SafeFileName(db.name);
  const QStringList dates = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& date : dates) {
    const QDir dateDir(root.filePath(date));
    if (QFileInfo(dateDir.filePath(dbFolder + QLatin1String(".zip"))).isFile() ||
        QFileInfo(dateDir.filePath(dbFolder + QLatin1String(".dump"))).isFile())
      index.byName[WholeDbKey(db.name)].append({backupDir, date, QString(), db.name});
    const QDir tablesDir(dateDir.filePath(dbFolder));
    if (!tablesDir.exists()) continue;
    const QStringList files = tablesDir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
      if (file.endsWith(QLatin1String(".part"))) continue;  // a file still being written
      const QString name = ObjectName(file);
      QList<TBackup>& list = index.byName[name];
      // A table's .zip and a routine's .sql of the same name are one entry per date.
      if (!list.isEmpty() && list.last().dirDate == date) continue;
      list.append({backupDir, date, dbFolder, name});
    }
  }
  return index;
}
} // namespace

QList<TBackup> GetBackups(TDb& db, const QString& BackupDir, const QString& table) {
  auto found = Indexes().find(db.id);
  // Rescans when this database has no index yet or the index was built from a different folder.
  if (found == Indexes().end() || found->backupDir != BackupDir) found = Indexes().insert(db.id, Scan(db, BackupDir));
  const auto& byName = found->byName;
  if (const auto list = byName.find(table); list != byName.end()) return *list;
  // An object with no backups of its own gets the whole-database backups; an empty list when there
  // are none of either.
  if (const auto list = byName.find(WholeDbKey(db.name)); list != byName.end()) return *list;
  return {};
}

void DropBackups(const TDb& db) { Indexes().remove(db.id); }

void DropAllBackups() { Indexes().clear(); }

void AssigneBackupsToGrid(TDb& db, const QString& BackupDir, const QString& table, TStringGrid& grid) {
  const QList<TBackup> backups = GetBackups(db, BackupDir, table);
  grid.BeginUpdate();
  if (grid.ColCount() < 4) grid.SetColCount(4);
  // Cutting to one data row and clearing it first leaves a blank row 1 when there are no backups,
  // instead of old content. The grid keeps at least two rows.
  grid.SetRowCount(2);
  grid.ClearRow(1);
  grid.SetRowCount(1 + std::max<int>(1, static_cast<int>(backups.size())));
  int row = 1;
  for (const TBackup& backup : backups) {
    // Columns 1 to 3 get date, size and checksum; column 0 is left as it is.
    grid.SetCell(1, row, backup.dirDate);
    grid.SetCell(2, row, backup.fileSize());
    grid.SetCell(3, row, backup.checkSum());
    ++row;
  }
  grid.EndUpdate();
}
