// SPDX-License-Identifier: GPL-3.0-or-later
// Files of scripts: the engine's SQL template files and running a script file.
#include "catalog/TDb.h"

#include "catalog/selection/ScriptFileRun.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString TDb::SqlFile(const QString& FileName, const QString& defaultContent) const {
  const QString folder = AppDataPath() + QLatin1Char('/') + SafeFileName(driverId.toUpper());
  const QString path = folder + QLatin1Char('/') + SafeFileName(FileName) + QStringLiteral(".sql");
  QDir().mkpath(folder);
  if (!QFileInfo::exists(path)) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write((defaultContent + QStringLiteral("\r\n")).toUtf8()) < 0 ||
        !file.commit()) {
      DlgChyba(QStringLiteral("IO error - ") + path);
      return defaultContent;
    }
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    DlgChyba(QStringLiteral("IO error - ") + path);
    return defaultContent;
  }
  return SqlScriptLines(QString::fromUtf8(WithoutUtf8Bom(file.readAll()))).join(QLatin1String("\r\n"));
}

bool TDb::ExecuteFile(const QString& FileName) {
  try {
    if (!CatalogConnected()) return false;
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return false;
  }
  Log().AddNote(QString());
  Log().AddNoteFile(FileName);
  QByteArray bytes;
  QString error;
  if (!ReadScriptFileBytes(FileName, bytes, &error)) {
    Log().AddError(error);
    return false;
  }
  // The batches go as the file's bytes: its line breaks, DELIMITER blocks and any text that
  // is not UTF-8 reach the server as they are in the file.
  ISqlRunner& r = CatalogRunner();
  r.Close();
  // A PostgreSQL dump sets the session's search path (to none), its client encoding (to the
  // dumped database's) and more: the connection's own settings come back afterwards, whether
  // the file ran whole or stopped.
  const auto restoreSession = [&] {
    if (!isPostgres()) return;
    try {
      r.SetText(QStringLiteral("SET client_encoding = 'UTF8'"));
      r.ExecSQL();
      Init(r);
    } catch (const ESqlError&) {
      // Logged by the runner; the file's own failure is the one that counts.
    }
  };
  try {
    r.OpenOrExecuteScriptBytes(bytes);
  } catch (...) {
    restoreSession();
    throw;
  }
  restoreSession();
  r.Close();
  return true;
}
