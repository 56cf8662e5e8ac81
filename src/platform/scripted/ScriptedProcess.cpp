// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scripted/ScriptedProcess.h"

// The call is recorded first, so the handler receives it as calls.last(). The timeout is ignored.
// Without a handler the result reports not started.
TProcessResult TScriptedProcess::run(const QString& program, const QStringList& arguments,
                                     const QString& workingDirectory, int) {
  calls.append({program, arguments, workingDirectory, false, QString(), {}});
  if (handler) return handler(calls.last());
  TProcessResult result;
  result.errorText = QStringLiteral("no process runs in this mode");
  return result;
}

// Without a handler a detached start reports success; with one, the handler's started flag
// decides.
bool TScriptedProcess::startDetached(const QString& program, const QStringList& arguments) {
  calls.append({program, arguments, QString(), true, QString(), {}});
  return handler ? handler(calls.last()).started : true;
}

TProcessResult TScriptedProcess::runToFile(const QString& program, const QStringList& arguments,
                                           const QString& outputFile, const std::function<bool()>& cancelled,
                                           const QStringList& environment) {
  calls.append({program, arguments, QString(), false, outputFile, environment});
  // Kept so a test can run the caller's cancel check itself.
  lastCancelCheck = cancelled;
  if (handler) return handler(calls.last());
  TProcessResult result;
  result.errorText = QStringLiteral("no process runs in this mode");
  return result;
}
