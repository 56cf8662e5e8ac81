#pragma once
// Starting external programs, always with an argument list and never through a shell.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TProcessResult {
  bool started = false;  // false when the program could not be started at all
  bool timedOut = false;
  int exitCode = -1;
  QByteArray standardOutput;
  QByteArray standardError;
  QString errorText;  // why it did not start or did not finish
};

class IProcessSeam {
public:
  virtual ~IProcessSeam() = default;
  // Runs the program without a window and waits for it (timeoutMs < 0: no limit).
  virtual TProcessResult run(const QString& program, const QStringList& arguments,
                             const QString& workingDirectory, int timeoutMs) = 0;
  // Starts the program and returns at once.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};
