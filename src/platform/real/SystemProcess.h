// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ProcessSeam.h"

// Runs programs through QProcess. run blocks outright; runToFile waits in short slices and handles
// events between them; startDetached returns without waiting, leaving the child to run on its own.
class TSystemProcess : public IProcessSeam {
public:
  TProcessResult run(const QString& program, const QStringList& arguments,
                     const QString& workingDirectory, int timeoutMs) override;
  TProcessResult runToFile(const QString& program, const QStringList& arguments, const QString& outputFile,
                           const std::function<bool()>& cancelled, const QStringList& environment) override;
  bool startDetached(const QString& program, const QStringList& arguments) override;
};
