#pragma once
#include "platform/ProcessSeam.h"

class TSystemProcess : public IProcessSeam {
public:
  TProcessResult run(const QString& program, const QStringList& arguments,
                     const QString& workingDirectory, int timeoutMs) override;
  bool startDetached(const QString& program, const QStringList& arguments) override;
};
