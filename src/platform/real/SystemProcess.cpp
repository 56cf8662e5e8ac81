#include "platform/real/SystemProcess.h"

#include <QProcess>

TProcessResult TSystemProcess::run(const QString& program, const QStringList& arguments,
                                   const QString& workingDirectory, int timeoutMs) {
  TProcessResult result;
  QProcess process;
  if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
  process.start(program, arguments);
  if (!process.waitForStarted()) {
    result.errorText = process.errorString();
    return result;
  }
  result.started = true;
  if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
    result.timedOut = process.state() != QProcess::NotRunning;
    process.kill();
    process.waitForFinished();
    result.errorText = process.errorString();
  }
  result.standardOutput = process.readAllStandardOutput();
  result.standardError = process.readAllStandardError();
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return result;
}

bool TSystemProcess::startDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}
