// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/SqliteCopy.h"

#include "foundation/sql/SqliteBatch.h"
#include "foundation/sql/TDbConnection.h"

#include <QFile>

#include <sqlite3.h>

bool CopySqliteDatabase(const QString& target, QString* error) {
  // Any old file at the target is removed first, so the copy starts from an empty database.
  QFile::remove(target);
  bool ok = false;
  QString message;
  // The lambda sets `ok` and `message`, which are read only after Run returns.
  dbConnection.Run(QStringLiteral("Backup"), [&] {
    sqlite3* source = SqliteHandle(dbConnection.Database());
    if (source == nullptr) {
      message = QStringLiteral("no SQLite database is open");
      return;
    }
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      // SQLite may allocate a handle even when the open fails, so it is closed here as well.
      message = QString::fromUtf8(sqlite3_errmsg(copy));
      sqlite3_close(copy);
      return;
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (backup != nullptr) {
      // A page count of -1 copies every page in a single step.
      sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
    // After sqlite3_backup_finish, the copy's error code carries the backup's outcome, including a
    // failed sqlite3_backup_init.
    ok = sqlite3_errcode(copy) == SQLITE_OK;
    if (!ok) message = QString::fromUtf8(sqlite3_errmsg(copy));
    // A failing close replaces the result only when nothing failed before it, so an earlier
    // message is kept.
    if (sqlite3_close(copy) != SQLITE_OK && ok) {
      ok = false;
      message = QStringLiteral("the copy cannot be closed");
    }
  });
  if (error != nullptr) *error = message;
  return ok;
}
