// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/SchemaPageExport.h"

#include "catalog/TDb.h"
#include "catalog/diagram/SchemaPage.h"
#include "catalog/diagram/SchemaPageSource.h"
#include "foundation/Dialogs.h"
#include "foundation/config/AiSettings.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// QSaveFile replaces the target only when the write is committed. If opening or CommitWhole fails,
// an "IO error - " dialog names the file and the result is false.
bool WriteWhole(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && CommitWhole(file, bytes)) return true;
  DlgChyba(QStringLiteral("IO error - ") + fileName);
  return false;
}

// The script beside the page; a script already there (perhaps the user's own) is kept.
bool WriteScriptBeside(const QString& pageFile, const QString& src) {
  // The relative script path is resolved against the page's folder.
  const QString scriptFile = QFileInfo(pageFile).absoluteDir().filePath(src);
  if (QFileInfo::exists(scriptFile)) return true;
  // Creates the js folder beside the page when it is missing.
  if (!QDir().mkpath(QFileInfo(scriptFile).absolutePath())) {
    DlgChyba(QStringLiteral("IO error - ") + scriptFile);
    return false;
  }
  return WriteWhole(scriptFile, SchemaPageScript());
}
}  // namespace

// Returns an empty array when the resource cannot be opened.
QByteArray SchemaPageScript() {
  // The resource lives in a static library: registering it by name keeps it linked in.
  Q_INIT_RESOURCE(schema_page);
  QFile resource(QStringLiteral(":/catalog/diagram/database_schema.js"));
  if (!resource.open(QIODevice::ReadOnly)) return {};
  return resource.readAll();
}

bool ExportSchemaPage(TDb& db) {
  const QString fileName = Platform().fileDialogs().getSaveFileName(QStringLiteral("Export schema diagram"),
                                                                    kSchemaPageFileName,
                                                                    QStringLiteral("HTML page (*.html)"));
  // An empty name means the dialog was cancelled: nothing is written.
  if (fileName.isEmpty()) return false;
  const QString site = SchemaScriptSite();
  const QString src = SchemaScriptSrc(site);
  const QString page = SchemaPageText(db.name, Platform().clock().now(), src, SchemaPageTables(db));
  if (!WriteWhole(fileName, page.toUtf8())) return false;
  // The script copy is needed only when no site is set, because src is then relative to the page.
  if (site.isEmpty() && !WriteScriptBeside(fileName, src)) return false;
  // The page opens in the browser only after every write has succeeded.
  Platform().desktop().openUrl(fileName);
  return true;
}
