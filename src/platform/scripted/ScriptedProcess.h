// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the programs a test would start; a handler may answer for them.
#include "platform/ProcessSeam.h"

#include <QList>
#include <functional>

struct TProcessCall {
  QString program;
  QStringList arguments;
  QString workingDirectory;
  bool detached = false;
  QString outputFile;  // runToFile: where standard output goes
  QStringList environment;  // runToFile: the entries set for the program
};

class TScriptedProcess : public IProcessSeam {
public:
  TProcessResult run(const QString& program, const QStringList& arguments,
                     const QString& workingDirectory, int timeoutMs) override;
  // Records the call; the handler may write the output file and look at `cancelled`.
  TProcessResult runToFile(const QString& program, const QStringList& arguments, const QString& outputFile,
                           const std::function<bool()>& cancelled, const QStringList& environment) override;
  bool startDetached(const QString& program, const QStringList& arguments) override;

  std::function<TProcessResult(const TProcessCall&)> handler;
  QList<TProcessCall> calls;
  std::function<bool()> lastCancelCheck;
};
