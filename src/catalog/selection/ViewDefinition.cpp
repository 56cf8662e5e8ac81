#include "catalog/selection/ViewDefinition.h"

QString EditableViewDefinition(const QString& script) {
  if (!script.startsWith(QLatin1String("CREATE ALGORITHM=UNDEFINED DEFINER="))) return script;
  const qsizetype view = script.indexOf(QLatin1String(" VIEW `"));
  if (view < 0) return script;
  return QStringLiteral("CREATE OR REPLACE ") + script.mid(view + 1);
}
