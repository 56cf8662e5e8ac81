#include "platform/scripted/ScriptedProcess.h"

TProcessResult TScriptedProcess::run(const QString& program, const QStringList& arguments,
                                     const QString& workingDirectory, int) {
  calls.append({program, arguments, workingDirectory, false});
  if (handler) return handler(calls.last());
  TProcessResult result;
  result.errorText = QStringLiteral("no process runs in this mode");
  return result;
}

bool TScriptedProcess::startDetached(const QString& program, const QStringList& arguments) {
  calls.append({program, arguments, QString(), true});
  return handler ? handler(calls.last()).started : true;
}
