// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/ConnectionFolder.h"

#include "foundation/files/Files.h"

// The connection id goes through SafeFileName, and the application-data path does not; the parts
// are joined with '/'.
QString ConnectionFolder(const QString& DbId) { return AppDataPath() + QLatin1Char('/') + SafeFileName(DbId); }

QString ConnectionFile(const QString& DbId, const QString& objectName, const QString& extension) {
  // The extension is appended as given, without going through SafeFileName.
  return ConnectionFolder(DbId) + QLatin1Char('/') + SafeFileName(objectName) + extension;
}
