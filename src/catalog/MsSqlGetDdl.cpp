// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/MsSqlGetDdl.h"

#include <QFile>

// The procedure's text is the resource sql/sp_GetDDL.sql (catalog_sql.qrc), sent as it is.
static QString ReadProcedureResource() {
  // The resource lives in a static library: registering it by name keeps it linked in.
  Q_INIT_RESOURCE(catalog_sql);
  QFile file(QStringLiteral(":/catalog/sp_GetDDL.sql"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

QString SpGetDdlProcedure() {
  static const QString procedure = ReadProcedureResource();
  return procedure;
}
