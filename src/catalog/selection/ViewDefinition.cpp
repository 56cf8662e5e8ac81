// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ViewDefinition.h"

QString EditableViewDefinition(const QString& script) {
  if (!script.startsWith(QLatin1String("CREATE ALGORITHM=UNDEFINED DEFINER="))) return script;
  const qsizetype view = script.indexOf(QLatin1String(" VIEW `"));
  if (view < 0) return script;
  // An invoker's view stays one: without the clause it would run with its definer's rights.
  const bool invoker = QStringView(script).left(view).endsWith(QLatin1String(" SQL SECURITY INVOKER"));
  return QStringLiteral("CREATE OR REPLACE ") + (invoker ? QStringLiteral("SQL SECURITY INVOKER ") : QString()) +
         script.mid(view + 1);
}
