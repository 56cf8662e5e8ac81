// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MariaDbClientTools.h"

#include <QProcess>
#include <QTemporaryFile>

// Puts the password into an owner-only temporary options file, runs `program` with that file, the
// host, port and user, and then `arguments`, and feeds it `input`. The result records stdout,
// stderr and whether it exited normally with status 0; the run stops early with a reason when the
// file cannot be written or the tool fails to start or finish.
TToolRun RunMariaDbTool(const TMariaDbTestServer& server, const QString& program, const QStringList& arguments,
                        const QByteArray& input) {
  TToolRun run;
  QTemporaryFile options;
  // Permissions are narrowed before the password is written.
  if (!options.open() || !options.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    run.errorText = QStringLiteral("cannot write the options file");
    return run;
  }
  options.write("[client]\npassword=" + server.password.toUtf8() + "\n");
  options.flush();

  QProcess process;
  // MariaDB's client tools accept --defaults-extra-file only as the first option.
  QStringList args{QStringLiteral("--defaults-extra-file=") + options.fileName(),
                   QStringLiteral("--host=") + server.host, QStringLiteral("--port=") + QString::number(server.port),
                   QStringLiteral("--user=") + server.user};
  args << arguments;
  process.start(program, args);
  if (!process.waitForStarted()) {
    run.errorText = program + QStringLiteral(" did not start");
    return run;
  }
  process.write(input);
  process.closeWriteChannel();
  // After 120 seconds the tool is killed and waited for, so no process outlives the run.
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    run.errorText = program + QStringLiteral(" did not finish");
    return run;
  }
  run.output = process.readAllStandardOutput();
  run.errorText = QString::fromUtf8(process.readAllStandardError());
  run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return run;
}
