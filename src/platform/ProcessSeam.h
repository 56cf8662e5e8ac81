// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting external programs, always with an argument list and never through a shell.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct TProcessResult {
  bool started = false;  // false when the program could not be started at all
  bool timedOut = false;
  int exitCode = -1;
  QByteArray standardOutput;
  QByteArray standardError;
  QString errorText;  // why it did not start or did not finish
  bool canceled = false;  // stopped by its cancel check (and killed)
};

class IProcessSeam {
public:
  virtual ~IProcessSeam() = default;
  // Runs the program without a window and waits for it (timeoutMs < 0: no limit).
  virtual TProcessResult run(const QString& program, const QStringList& arguments,
                             const QString& workingDirectory, int timeoutMs) = 0;
  // Runs the program with its standard output going straight into `outputFile` (created
  // or truncated; standard error is kept in the result). While it runs, pending events are
  // processed and `cancelled` is asked about every 10 ms; when it answers true the program
  // is killed and the result says `canceled`. `environment` ("NAME=value" entries) is set on
  // top of the program's inherited environment; it never shows in the process list, as the
  // arguments do.
  virtual TProcessResult runToFile(const QString& program, const QStringList& arguments, const QString& outputFile,
                                   const std::function<bool()>& cancelled, const QStringList& environment) = 0;
  // Starts the program and returns at once.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};
