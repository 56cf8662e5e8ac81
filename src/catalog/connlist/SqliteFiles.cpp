// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/SqliteFiles.h"

#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/NewConnectionRecord.h"
#include "catalog/connlist/TConnectionList.h"

#include <QFile>
#include <QFileInfo>

const QByteArray& SqliteFileHeader() {
  // The explicit length 16 keeps the trailing NUL byte, which building from the character pointer
  // alone would drop; the function-local static is built once, on first use.
  static const QByteArray header("SQLite format 3\0", 16);
  return header;
}

bool HasSqliteHeader(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A file shorter than 16 bytes yields fewer bytes and so compares unequal, as an empty file
  // does.
  return file.read(SqliteFileHeader().size()) == SqliteFileHeader();
}

QString ComparablePath(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist, so a path not yet created still
  // compares by its absolute form.
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

TDb* FindSqliteConnection(TConnectionList& list, const QString& path) {
  const QString wanted = ComparablePath(path);
  for (const auto& db : list.Registry().Records()) {
    // Both sides go through ComparablePath, so a relative name or another name for the same
    // existing file matches the registered one.
    if (db->isSqLite() && !db->database.isEmpty() && ComparablePath(db->database) == wanted) return db.get();
  }
  return nullptr;
}

TDb* RegisterSqliteFile(TConnectionList& list, const QString& path) {
  if (TDb* existing = FindSqliteConnection(list, path)) return existing;
  return list.AddConnection(NewConnectionRecord(TNewConnectionKind::Sqlite, QFileInfo(path).absoluteFilePath()));
}
