// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/PostgresRoutineDdl.h"

#include "catalog/TDb.h"

namespace {
// The routine as a statement names it. The argument list is the server's own text of the
// routine's signature (types, and names it quotes itself), read from its catalog.
QString Signature(const TDb& db, const TFunction& routine) {
  if (routine.IsTrigger()) return db.fTable(routine.Name) + QStringLiteral(" ON ") + db.fTable(routine.TableName);
  return db.fTable(routine.Name) + QLatin1Char('(') + routine.Arguments + QLatin1Char(')');
}
} // namespace

QString PostgresRoutineDrop(const TDb& db, const TFunction& routine) {
  return QStringLiteral("DROP ") + routine.getObjectName() + QLatin1Char(' ') + Signature(db, routine) + QLatin1Char(';');
}

QString PostgresRoutineRename(const TDb& db, const TFunction& routine, const QString& newName) {
  return QStringLiteral("ALTER ") + routine.getObjectName() + QLatin1Char(' ') + Signature(db, routine) + QStringLiteral(" RENAME TO ") +
         db.fTable(newName) + QLatin1Char(';');
}
