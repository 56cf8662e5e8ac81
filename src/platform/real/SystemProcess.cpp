// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real/SystemProcess.h"

#include <QCoreApplication>
#include <QProcess>

// The waits here process no events, so the calling thread is blocked for the whole run.
TProcessResult TSystemProcess::run(const QString& program, const QStringList& arguments,
                                   const QString& workingDirectory, int timeoutMs) {
  TProcessResult result;
  QProcess process;
  // An empty directory leaves the child in the caller's current directory.
  if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
  process.start(program, arguments);
  // On failure to start, the result keeps started false and exitCode -1, with errorText saying
  // why.
  if (!process.waitForStarted()) {
    result.errorText = process.errorString();
    return result;
  }
  result.started = true;
  // A negative limit becomes -1, Qt's wait without limit. A failed wait while the child still runs
  // counts as a timeout and the child is killed. If the child had already stopped, only errorText
  // records it.
  if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
    result.timedOut = process.state() != QProcess::NotRunning;
    process.kill();
    process.waitForFinished();
    result.errorText = process.errorString();
  }
  result.standardOutput = process.readAllStandardOutput();
  result.standardError = process.readAllStandardError();
  // A crash or kill gives -1 instead of the code Qt reports.
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return result;
}

TProcessResult TSystemProcess::runToFile(const QString& program, const QStringList& arguments,
                                         const QString& outputFile, const std::function<bool()>& cancelled,
                                         const QStringList& environment) {
  TProcessResult result;
  QProcess process;
  // Standard output goes to the file, so standardOutput in the result stays empty.
  process.setStandardOutputFile(outputFile, QIODevice::Truncate);
  if (!environment.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
      // An entry with no '=' or starting with '=' is skipped. "A=b=c" sets A to "b=c".
      const qsizetype eq = entry.indexOf(QLatin1Char('='));
      if (eq > 0) env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
  }
  process.start(program, arguments);
  if (!process.waitForStarted()) {
    result.errorText = process.errorString();
    return result;
  }
  result.started = true;
  // Polls in 10 ms slices, draining standard error and handling the calling thread's events each
  // time. It leaves the loop once the child has stopped or the cancel check answers true.
  while (!process.waitForFinished(10)) {
    if (process.state() == QProcess::NotRunning) break;
    result.standardError += process.readAllStandardError();
    QCoreApplication::processEvents();
    if (cancelled && cancelled()) {
      result.canceled = true;
      process.kill();
      process.waitForFinished();
      break;
    }
  }
  result.standardError += process.readAllStandardError();
  // A normal nonzero exit leaves errorText empty; only a crash or cancellation fills it.
  if (process.error() == QProcess::Crashed || result.canceled) result.errorText = process.errorString();
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return result;
}

bool TSystemProcess::startDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}
