// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/NewConnectionRecord.h"

#include "catalog/PasswordPlaceholders.h"
#include "catalog/TDb.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "catalog/DriverId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString DefaultDepMask() { return QStringLiteral("*.xml;*.sql"); }

std::unique_ptr<TDb> NewConnectionRecord(TNewConnectionKind kind, const QString& sqliteFile) {
  auto db = std::make_unique<TDb>();
  db->active = 1;
  // Each new record gets its own generated id, the key its stored settings and secrets are kept
  // under.
  db->GenerateUniqueId();
  db->depMask = DefaultDepMask();
  db->depDirectory = GetPersonalFolder();
  switch (kind) {
  case TNewConnectionKind::MySql:
    db->driverId = StoredDriverId(TEngine::MySql);
    // Only ":port" is set: the host is left empty and the engine's usual port is filled in.
    db->hostIp = QStringLiteral(":3306");
    break;
  case TNewConnectionKind::Postgres:
    db->driverId = StoredDriverId(TEngine::Postgres);
    db->hostIp = QStringLiteral(":5432");
    break;
  case TNewConnectionKind::MsSql:
    db->driverId = StoredDriverId(TEngine::MsSql);
    db->hostIp = QStringLiteral(":1433");
    break;
  case TNewConnectionKind::MsSqlOsAuth:
    db->driverId = StoredDriverId(TEngine::MsSql, true);
    db->hostIp = QStringLiteral(":1433");
    // OS authentication takes the current machine user as the user and stores the driver id with
    // its second flag set.
    db->user = Platform().machine().userName();
    break;
  case TNewConnectionKind::Sqlite: {
    const QString fileName = QFileInfo(sqliteFile).fileName();
    db->driverId = StoredDriverId(TEngine::Sqlite);
    db->database = sqliteFile;
    db->name = fileName;
    db->user = fileName;
    // Name, user and host all take the file name without its folder, while database keeps the full
    // path given.
    db->hostIp = fileName + QStringLiteral(":1433");
    break;
  }
  }
  // Called after the driver is set so the placeholder matches the engine.
  FillPasswordPlaceholder(*db);
  return db;
}

QString NewSqliteFileName(const QString& chosen) {
  // "notes" becomes "notes.db"; "notes.sqlite" and an empty name are returned unchanged.
  if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty()) return chosen;
  return chosen + QStringLiteral(".db");
}

bool CreateEmptySqliteFile(const QString& path, QString* error) {
  const QFileInfo info(path);
  // A missing folder is reported, not created; error is filled only when a pointer is given.
  if (!info.absoluteDir().exists()) {
    if (error) *error = QStringLiteral("The folder does not exist: ") + info.absolutePath();
    return false;
  }
  QFile file(path);
  // Truncate empties a file that already exists. A failure reports Qt's errorString followed by
  // the path.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = file.errorString() + QStringLiteral(" - ") + path;
    return false;
  }
  file.close();
  return true;
}
